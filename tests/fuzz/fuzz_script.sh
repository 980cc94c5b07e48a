#!/usr/bin/env bash
# scripts/fuzz.sh on a target with a planted crash and a sound one: it must fail, name the crash
# and a reproducer that crashes again, and pass the sound target. The sound one reads the screens'
# texts, so its build takes in every library under the screens: the tree must build with Clang.
# Arguments: the source tree, a build folder of the test's own.
set -u
top=$1
build=$2
fail() {
  echo "FAIL: $*"
  exit 1
}

out=$(LARKMOOR_FUZZ_BUILD=$build LARKMOOR_FUZZ_PLANTED=1 LARKMOOR_FUZZ_JOBS=1 \
  "$top/scripts/fuzz.sh" 5 planted start_texts 2>&1)
rc=$?
echo "$out"
[ "$rc" -ne 0 ] || fail "the script passed a planted crash"
grep -Eq '^planted +[0-9]+ .* crash$' <<<"$out" || fail "no crash line for the planted target"
grep -Eq '^start_texts +[0-9]+ +[0-9]+ +[0-9]+  ok$' <<<"$out" ||
  fail "the sound target did not pass"
repro=$(sed -n 's/^  reproducer: //p' <<<"$out" | head -1)
[ -n "$repro" ] && [ -s "$repro" ] || fail "no reproducer kept"
replay=$(sed -n 's/^  replay: //p' <<<"$out" | head -1)
[ -n "$replay" ] || fail "no replay command"
# shellcheck disable=SC2086
if $replay >/dev/null 2>&1; then fail "the replay command did not crash again"; fi
echo "PASS"
