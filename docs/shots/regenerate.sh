#!/usr/bin/env bash
# Makes every screenshot under docs/shots/ again, from the scripts beside it.
# Run from anywhere; builds the game first if it is not built.
set -euo pipefail
cd "$(dirname "$0")/../.."
[ -x build/bombcube ] || { cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null && cmake --build build -j"$(nproc)"; }
for script in docs/shots/*.play; do
  build/bombcube --headless "$script"
done
echo "screenshots written to docs/shots/"
