#!/usr/bin/env bash
# Builds the game, generates the sample data and starts it there.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
cmake -S "$top" -B "$top/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLARKMOOR_TESTS=OFF
cmake --build "$top/build/release"
cd "$top/build/release/sample"
exec "$top/build/release/larkmoor" "$@"
