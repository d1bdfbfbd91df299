#!/usr/bin/env bash
# Sets up, builds and plays the game in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target bombcube -j"$(nproc)"
exec build/bombcube "$@"
