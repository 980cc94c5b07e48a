#!/usr/bin/env bash
# Builds everything and runs every test twice over:
#  - build/test (Debug, AddressSanitizer and UndefinedBehaviorSanitizer): ctest, a process per test;
#  - build/bench (Release without sanitizers, as scripts/run.sh builds the game, with the tests and
#    the benchmarks): every test binary run whole, one process per binary, then again shuffled;
#    the fuzz targets replay their seeds; the platform's tests that hand memory to FFmpeg, SDL and
#    SDL_mixer (the video, the sound, the display) and the media tests run under valgrind's
#    memcheck, which fails on any invalid read or write.
# The shuffle's seed changes from run to run and is printed; LARKMOOR_SHUFFLE_SEED=N repeats one.
# JOBS=N sets how many builds and tests run at once (the processor count by default).
# Logs of the Release pass are in build/bench/test-logs/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
jobs=${JOBS:-$(nproc)}

cmake -S "$top" -B "$top/build/test" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLARKMOOR_SANITIZE=ON
cmake --build "$top/build/test" -j "$jobs"

rel="$top/build/bench"
cmake -S "$top" -B "$rel" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLARKMOOR_TESTS=ON -DLARKMOOR_BENCH=ON
cmake --build "$rel" -j "$jobs"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
status=0
ctest --test-dir "$top/build/test" --output-on-failure -j "$jobs" --timeout 600 || status=1

logs="$rel/test-logs"
rm -rf "$logs"
mkdir -p "$logs"
binaries=()
for bin in "$rel"/tests/test_*; do
  name=$(basename "$bin")
  case "$name" in *.* | *'['*) continue ;; esac
  [ -f "$bin" ] && [ -x "$bin" ] && binaries+=("$name")
done

# Runs a command in the background into its log; `wait_all` reports each by its name.
pids=()
names=()
start() {
  local name=$1 log=$2
  shift 2
  (cd "$rel" && exec timeout 900 "$@") >"$log" 2>&1 &
  pids+=($!)
  names+=("$name|$log")
}
wait_all() {
  local failed=0 i name log
  for i in "${!pids[@]}"; do
    name=${names[$i]%%|*}
    log=${names[$i]#*|}
    if wait "${pids[$i]}"; then
      echo "  ok    $name"
    else
      echo "  FAIL  $name: $log"
      grep -E '^\[  FAILED  \] .*\(|ERROR SUMMARY|^[0-9]+% tests passed|Failed|Aborted|runtime error' "$log" |
        sort -u | head -20 | sed 's/^/          /' || true
      failed=1
    fi
  done
  pids=()
  names=()
  return $failed
}

# Both runs of each binary side by side: the network peers' tests spend a minute waiting.
seed=${LARKMOOR_SHUFFLE_SEED:-$(($(date +%s) % 99999 + 1))}
echo "Release build: every test binary whole, then whole and shuffled with seed $seed; memcheck;"
echo "the fuzz replays:"
for b in "${binaries[@]}"; do
  start "$b" "$logs/$b.log" "tests/$b"
  start "$b --gtest_shuffle --gtest_random_seed=$seed" "$logs/$b.shuffled.log" \
    "tests/$b" --gtest_shuffle --gtest_random_seed="$seed"
done
for b in test_platform test_media; do
  start "memcheck $b" "$logs/$b.memcheck.log" valgrind --error-exitcode=99 --quiet "tests/$b"
done
start "fuzz replays" "$logs/fuzz.log" ctest --test-dir "$rel" -R '^fuzz_' -j 4 --output-on-failure
wait_all || status=1

if [ "$status" -ne 0 ]; then
  echo "Some tests failed (the shuffle's seed was $seed: LARKMOOR_SHUFFLE_SEED=$seed repeats it)." >&2
  exit 1
fi
echo "All tests passed: the sanitizer build per test, the Release build whole, in order and shuffled (seed $seed)."
