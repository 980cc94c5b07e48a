#!/usr/bin/env bash
# Builds the threaded tests under ThreadSanitizer in a tree of their own and runs them: the
# receive thread's beside the frames, the transport's network thread (its tests and the game's
# session object over it), and the network line writer's own threads. A report fails the run;
# nothing of ours is suppressed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
jobs=${JOBS:-$(nproc)}

cmake -S "$top" -B "$top/build/tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLARKMOOR_TSAN=ON
cmake --build "$top/build/tsan" -j "$jobs" --target test_netthread test_net

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# Mesa's software renderer runs threads of its own whose fences TSan cannot see.
export LP_NUM_THREADS=0
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
ctest --test-dir "$top/build/tsan" -L netthread --output-on-failure -j "$jobs" --timeout 600
ctest --test-dir "$top/build/tsan" -R '^(Transport|NetSessionTest|NetLog)\.' --output-on-failure \
  -j "$jobs" --timeout 600
