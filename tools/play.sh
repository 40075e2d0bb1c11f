#!/usr/bin/env bash
# Sets up, builds and plays the bundled example show (close its window or press Escape).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target player makeexample
build/makeexample example/data
cd example
exec ../build/player
