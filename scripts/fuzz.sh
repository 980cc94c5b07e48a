#!/usr/bin/env bash
# Fuzzes the readers of outside input: scripts/fuzz.sh [SECONDS] [TARGET...]
#
# Builds the libFuzzer binaries with clang, AddressSanitizer and UndefinedBehaviorSanitizer in
# build/fuzz (installing clang first when it is missing), then runs every target, or those named
# ("tga" or "fuzz_tga"), for SECONDS each (60 unless given), from its seed corpus into a working
# corpus kept in build/fuzz/corpus/, at most half the cores at once. Prints one line per target:
# executions, executions per second, coverage edges, result. Exits 1 on any crash, time-out
# (10 s an input) or out-of-memory (2 GB), keeping the reproducer and printing the command that
# replays it.
#
# LARKMOOR_FUZZ_BUILD puts the build elsewhere; LARKMOOR_FUZZ_JOBS runs fewer targets at once;
# JOBS (as for scripts/test.sh) bounds both the build's jobs and the targets run at once;
# LARKMOOR_FUZZ_PLANTED=1 adds the target with a planted crash that the script's test runs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

seconds=60
if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
build=$(realpath -m "${LARKMOOR_FUZZ_BUILD:-$top/build/fuzz}")
half=$(( $(nproc) / 2 ))
[ "$half" -ge 1 ] || half=1
if [[ ${JOBS:-} =~ ^[0-9]+$ ]] && [ "$JOBS" -ge 1 ] && [ "$JOBS" -lt "$half" ]; then
  half=$JOBS
fi
jobs=${LARKMOOR_FUZZ_JOBS:-$half}
[ "$jobs" -ge 1 ] && [ "$jobs" -le "$half" ] || jobs=$half

"$top/scripts/deps.sh" fuzz
planted=OFF
[ "${LARKMOOR_FUZZ_PLANTED:-0}" = 1 ] && planted=ON
mkdir -p "$build"
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DLARKMOOR_FUZZ=ON -DLARKMOOR_TESTS=OFF \
  -DLARKMOOR_FUZZ_PLANTED=$planted >"$build/configure.log" 2>&1 || {
  cat "$build/configure.log" >&2
  exit 2
}

# Each line of the list: fuzz_name, extension or -, how many seeds or 0, seed folders (|).
declare -A ext max dirs
all=()
while read -r name e m d; do
  [ -n "$name" ] || continue
  all+=("$name")
  ext[$name]=$e
  max[$name]=$m
  dirs[$name]=$d
done <"$build/fuzz/seeds.txt"

targets=()
for t in "$@"; do
  [[ $t == fuzz_* ]] || t=fuzz_$t
  if [ -z "${dirs[$t]+set}" ]; then
    echo "fuzz.sh: no target $t; there are: ${all[*]#fuzz_}" >&2
    exit 2
  fi
  targets+=("$t")
done
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")
# The planted crash is only for the script's own test.
if [ $# -eq 0 ]; then
  kept=()
  for t in "${targets[@]}"; do [ "$t" = fuzz_planted ] || kept+=("$t"); done
  targets=("${kept[@]}")
fi

cmake --build "$build" -j "$half" --target sample_data "${targets[@]}" >"$build/build.log" 2>&1 || {
  tail -40 "$build/build.log" >&2
  exit 2
}

# Fills the working corpus from the seeds (never overwriting what fuzzing found), runs the
# target and writes its summary line to runs/<target>.result.
run_target() {
  set +e
  local t=$1 work="$build/corpus/${1#fuzz_}" art="$build/artifacts/${1#fuzz_}"
  local log="$build/runs/$t.log"
  mkdir -p "$work" "$art"
  rm -f "$art"/*
  # The first max-seeds (by name) of each seed folder, of the extension given.
  local seeds=() d f n
  IFS='|' read -ra seed_dirs <<<"${dirs[$t]}"
  for d in "${seed_dirs[@]}"; do
    [ -d "$d" ] || continue
    n=0
    while IFS= read -r -d '' f; do
      if [ "${ext[$t]}" != - ] && [[ ${f,,} != *"${ext[$t]}" ]]; then continue; fi
      if [ "${max[$t]}" -gt 0 ] && [ "$n" -ge "${max[$t]}" ]; then break; fi
      seeds+=("$f")
      n=$((n + 1))
    done < <(find "$d" -maxdepth 1 -type f -print0 | sort -z)
  done
  for f in "${seeds[@]}"; do
    [ -e "$work/seed-$(basename "$f")" ] || cp "$f" "$work/seed-$(basename "$f")"
  done

  local rc=0
  (
    cd "$build/sample"
    export ASAN_OPTIONS=detect_leaks=1
    export UBSAN_OPTIONS=print_stacktrace=1
    export LSAN_OPTIONS=suppressions=$top/tests/lsan.supp
    export TMPDIR="$build/tmp"
    export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
    # -close_fd_mask=2: the readers' own notices on stderr would fill the log; libFuzzer and
    # the sanitizers still report there.
    exec timeout -k 10 $((seconds + 120)) "$build/fuzz/$t" -max_total_time="$seconds" \
      -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=2048 -print_final_stats=1 \
      -close_fd_mask=2 -artifact_prefix="$art/" "$work"
  ) >"$log" 2>&1 || rc=$?

  # The final statistics, else the last status line ("#N ... cov: E ... exec/s: S").
  local runs speed edges result found
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  edges=$(sed -n 's/.* cov: \([0-9]*\) .*/\1/p' "$log" | tail -n 1)
  [ -n "$runs" ] || runs=$(sed -n 's/^#\([0-9]*\)[[:space:]].*/\1/p' "$log" | tail -n 1)
  [ -n "$speed" ] || speed=$(sed -n 's/.* exec\/s: \([0-9]*\) .*/\1/p' "$log" | tail -n 1)
  found=$(find "$art" -maxdepth 1 -type f | sort | head -n 1)
  if [ "$rc" -eq 0 ] && [ -z "$found" ]; then
    result=ok
  else
    case "$(basename "${found:-none}")" in
    crash-*) result=crash ;;
    timeout-*) result=timeout ;;
    oom-*) result=out-of-memory ;;
    leak-*) result=leak ;;
    slow-unit-*) result=slow ;;
    *) result="failed (exit $rc)" ;;
    esac
    if [ -n "$found" ]; then
      printf '%s: %s\n  reproducer: %s\n  replay: %s %s\n' "${t#fuzz_}" "$result" "$found" \
        "$build/fuzz/$t" "$found" >"$build/runs/$t.found"
    else
      printf '%s: %s\n  log: %s\n' "${t#fuzz_}" "$result" "$log" >"$build/runs/$t.found"
    fi
  fi
  printf '%-22s %12s %10s %8s  %s\n' "${t#fuzz_}" "${runs:-?}" "${speed:-?}" "${edges:-?}" \
    "$result" >"$build/runs/$t.result"
  [ "$result" = ok ]
}

mkdir -p "$build/runs" "$build/tmp"
rm -f "$build"/runs/*.result "$build"/runs/*.found
failed=0
running=0
for t in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  run_target "$t" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done

printf '%-22s %12s %10s %8s  %s\n' target executions exec/s edges result
for t in "${targets[@]}"; do
  if [ -f "$build/runs/$t.result" ]; then
    cat "$build/runs/$t.result"
  else
    printf '%-22s %12s %10s %8s  %s\n' "${t#fuzz_}" ? ? ? "did not report"
    failed=1
  fi
done
for t in "${targets[@]}"; do
  [ -f "$build/runs/$t.found" ] && cat "$build/runs/$t.found"
done
exit "$failed"
