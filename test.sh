#!/usr/bin/env bash
# Sets up, builds and runs every test: GoogleTest suites, driver scripts and
# the window test under Xvfb. BOMBCUBE_SANITIZE=1 builds it all with
# AddressSanitizer and UndefinedBehaviorSanitizer in a build folder of its own.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
if [ "${BOMBCUBE_SANITIZE:-0}" = 1 ]; then
  dir=build-sanitize
  flags=(-DCMAKE_BUILD_TYPE=Debug -DBOMBCUBE_SANITIZE=ON)
else
  dir=build
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi
cmake -S . -B "$dir" "${flags[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)"
# The window tests draw into a virtual X display.
xvfb-run -a -s "-screen 0 1280x720x24" ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
