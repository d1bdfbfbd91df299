#!/usr/bin/env bash
# Peak memory and start-up of the window with each renderer, under Xvfb:
# the program plays one frame on a fresh profile and quits. Start-up is from
# the program's start to its first frame shown (the window reports it on
# stderr when BOMBCUBE_REPORT_START is set); peak memory is the maximum
# resident set size of the whole run. Five runs each; the median is printed.
# Needs build/bombcube, xvfb-run and GNU time.
set -euo pipefail
cd "$(dirname "$0")/.."
exe=build/bombcube
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
measure() {
  local label=$1; shift
  local starts=() peaks=()
  for i in 1 2 3 4 5; do
    rm -f "$scratch/p.db"*
    BOMBCUBE_REPORT_START=1 /usr/bin/time -f "peak_kb %M" -o "$scratch/time" \
      "$exe" --store "$scratch/p.db" --frames 1 "$@" 2>"$scratch/err" >/dev/null
    starts+=("$(sed -n 's/^bombcube: first frame after \([0-9.]*\) ms$/\1/p' "$scratch/err")")
    peaks+=("$(sed -n 's/^peak_kb //p' "$scratch/time")")
  done
  local start peak
  start=$(printf '%s\n' "${starts[@]}" | sort -n | sed -n 3p)
  peak=$(printf '%s\n' "${peaks[@]}" | sort -n | sed -n 3p)
  printf '%-22s start to first frame %7s ms   peak memory %6.1f MB\n' "$label" "$start" "$(echo "$peak / 1024" | bc -l)"
}
export -f measure
xvfb-run -a -s "-screen 0 1280x720x24" bash -c "
  exe=$exe scratch=$scratch
  $(declare -f measure)
  measure 'default (auto)'
  measure '--renderer software' --renderer software
  measure '--renderer gpu' --renderer gpu
"
