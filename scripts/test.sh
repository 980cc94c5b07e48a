#!/usr/bin/env bash
# Builds everything and runs every test: the suites under the sanitizers, the benchmarks built only.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
jobs=$(nproc)

cmake -S "$top" -B "$top/build/test" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLARKMOOR_SANITIZE=ON
cmake --build "$top/build/test" -j "$jobs"

cmake -S "$top" -B "$top/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLARKMOOR_TESTS=OFF -DLARKMOOR_BENCH=ON
cmake --build "$top/build/bench" -j "$jobs"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --test-dir "$top/build/test" --output-on-failure -j "$jobs" --timeout 600
