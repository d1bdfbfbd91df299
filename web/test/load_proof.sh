#!/usr/bin/env bash
# The browser test under load: N runs (default 50) of `ctest -R web/browser`
# pinned to cores 0 and 1 beside two busy loops on those same cores. Not a CI
# stage: a proof, run by hand after web/build.sh, that the test's waits hold
# on a starved machine. Prints each failing run's first failure and the tally;
# the whole output of a failing run is kept in a folder it names.
#     web/test/load_proof.sh [N] [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-50}
build=${2:-$root/build-web}
[ -f "$build/CTestTestfile.cmake" ] || { echo "load_proof.sh: no browser build in $build: run web/build.sh" >&2; exit 2; }
logs=$(mktemp -d)
taskset -c 0 sh -c 'while :; do :; done' &
busy0=$!
taskset -c 1 sh -c 'while :; do :; done' &
busy1=$!
# The loops go by their own ids, whatever ends this script.
trap 'kill "$busy0" "$busy1" 2>/dev/null || true' EXIT
passed=0 failed=0
began=$SECONDS
for i in $(seq 1 "$runs"); do
  if taskset -c 0,1 ctest --test-dir "$build" -R '^web/browser$' --output-on-failure >"$logs/$i" 2>&1; then
    passed=$((passed + 1))
    rm -f "$logs/$i"
  else
    failed=$((failed + 1))
    echo "run $i: $(grep -m1 -E 'FAIL|Error|Timeout' "$logs/$i" || tail -n1 "$logs/$i")"
  fi
done
if [ "$failed" -eq 0 ]; then rmdir "$logs"; else echo "the failing runs' output: $logs"; fi
echo "load proof: $passed passed, $failed failed in $((SECONDS - began)) s (2 cores, 2 busy loops)"
[ "$failed" -eq 0 ]
