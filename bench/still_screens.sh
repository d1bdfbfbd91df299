#!/usr/bin/env bash
# The CPU a still screen costs: the game's window (build/bench/bombcube_still,
# which runs the window loop of `bombcube` on a screen brought up headless) on
# the main menu, the pause panel and the lose menu, each for SECONDS (default
# 30) beside a bare SDL2 window waiting on events, both running at once under
# one Xvfb. CPU is the whole process's (every thread: user and system time from
# /proc/PID/stat), taken after a few seconds of warm-up. The sound plays
# through SDL's disk driver into /dev/null, so the audio thread runs as it
# would on a device. Prints one line a screen; exits 1 when a screen costs more
# than LIMIT (default 3) % of a core.
#
#     bench/still_screens.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seconds=${2:-30}
limit=${LIMIT:-3}
exe=$build/bench/bombcube_still
[[ -x $exe ]] || { echo "still_screens: $exe is missing (cmake --build $build --target bombcube_still)" >&2; exit 2; }
scratch=${STILL_SCREENS_SCRATCH:-}
if [[ -z $scratch ]]; then
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  export STILL_SCREENS_SCRATCH=$scratch
fi

inner() {
  set -euo pipefail
  local exe=$1 seconds=$2 limit=$3 scratch=$4 warm=4 failed=0
  local hz
  hz=$(getconf CLK_TCK)
  cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }
  for screen in menu pause lose; do
    rm -f "$scratch"/p.db*
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
      "$exe" "$screen" $((seconds + warm + 2)) --store "$scratch/p.db" >"$scratch/$screen.out" 2>&1 &
    local game=$!
    "$exe" bare $((seconds + warm + 2)) >"$scratch/bare.out" 2>&1 &
    local bare=$!
    sleep "$warm"
    local g0 b0 g1 b1
    g0=$(cpu $game) b0=$(cpu $bare)
    sleep "$seconds"
    g1=$(cpu $game) b1=$(cpu $bare)
    wait $game || { cat "$scratch/$screen.out" >&2; return 1; }
    wait $bare || { cat "$scratch/bare.out" >&2; return 1; }
    local g b
    g=$(echo "scale=3; 100 * ($g1 - $g0) / $hz / $seconds" | bc)
    b=$(echo "scale=3; 100 * ($b1 - $b0) / $hz / $seconds" | bc)
    printf '%-6s game %6.2f %% of a core   bare SDL2 loop waiting on events %5.2f %%   (%s s, limit %s %%)\n' \
      "$screen" "$g" "$b" "$seconds" "$limit"
    if (($(echo "$g > $limit" | bc))); then failed=1; fi
  done
  return $failed
}
if [[ ${STILL_SCREENS_INNER:-} == 1 ]]; then
  inner "$exe" "$seconds" "$limit" "$scratch"
else
  STILL_SCREENS_INNER=1 xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$build" "$seconds"
fi
