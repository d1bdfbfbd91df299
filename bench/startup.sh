#!/usr/bin/env bash
# Start-up and peak memory of the window against a bare SDL2 window
# (build/bench/bombcube_bare_window: SDL2 alone, the same software renderer),
# both under Xvfb and started the same way: the clock starts just before exec
# (bash's $EPOCHREALTIME, handed over in BOMBCUBE_STARTED_AT), so the loading
# of the shared libraries counts, and stops when the first frame is shown.
# The game plays one frame and quits, on a fresh profile (a first start: the
# new file is synced to the disk before the first frame) and on the profile an
# earlier start left (every later start). Peak memory is the
# maximum resident set size of the whole run (GNU time). The two alternate,
# RUNS times each (default 9); the medians are printed, with their ratios, and
# with --renderer gpu for comparison. Needs build/bombcube, xvfb-run and GNU time.
set -euo pipefail
cd "$(dirname "$0")/.."
exe=build/bombcube
bare=build/bench/bombcube_bare_window
runs=${RUNS:-9}
[ -x "$exe" ] && [ -x "$bare" ] || { echo "startup.sh: build $exe and $bare first" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export exe bare runs scratch
xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
  set -euo pipefail
  one() {  # one run: appends "START_MS PEAK_KB" to the file $1
    local out=$1; shift
    BOMBCUBE_REPORT_START=1 /usr/bin/time -f "peak_kb %M" -o "$scratch/time" \
      bash -c "BOMBCUBE_STARTED_AT=\$EPOCHREALTIME exec \"\$@\"" run "$@" 2>"$scratch/err" >/dev/null
    local start peak
    start=$(sed -n "s/^bombcube: first frame after \([0-9.]*\) ms.*/\1/p" "$scratch/err")
    peak=$(sed -n "s/^peak_kb //p" "$scratch/time")
    echo "$start $peak" >>"$out"
  }
  median() { sort -n | awk "{ v[NR] = \$1 } END { print v[int((NR + 1) / 2)] }"; }
  "$exe" --store "$scratch/kept.db" --frames 1 >/dev/null 2>&1
  for i in $(seq "$runs"); do
    rm -f "$scratch/p.db"*
    one "$scratch/game" "$exe" --store "$scratch/p.db" --frames 1
    one "$scratch/bare" "$bare"
    one "$scratch/again" "$exe" --store "$scratch/kept.db" --frames 1
    rm -f "$scratch/p.db"*
    one "$scratch/gpu" "$exe" --store "$scratch/p.db" --frames 1 --renderer gpu
  done
  gs=$(cut -d" " -f1 "$scratch/game" | median); gm=$(cut -d" " -f2 "$scratch/game" | median)
  bs=$(cut -d" " -f1 "$scratch/bare" | median); bm=$(cut -d" " -f2 "$scratch/bare" | median)
  us=$(cut -d" " -f1 "$scratch/gpu" | median); um=$(cut -d" " -f2 "$scratch/gpu" | median)
  as=$(cut -d" " -f1 "$scratch/again" | median); am=$(cut -d" " -f2 "$scratch/again" | median)
  libs() { ldd "$1" | grep -c "=>" ; }
  printf "startup_game_ms %s\nstartup_bare_ms %s\nstartup_ratio %.2f\n" "$gs" "$bs" "$(echo "$gs / $bs" | bc -l)"
  printf "peak_game_mb %.1f\npeak_bare_mb %.1f\npeak_ratio %.2f\n" "$(echo "$gm / 1024" | bc -l)" \
    "$(echo "$bm / 1024" | bc -l)" "$(echo "$gm / $bm" | bc -l)"
  printf "startup_again_ms %s\nstartup_again_ratio %.2f\npeak_again_mb %.1f\npeak_again_ratio %.2f\n" "$as" \
    "$(echo "$as / $bs" | bc -l)" "$(echo "$am / 1024" | bc -l)" "$(echo "$am / $bm" | bc -l)"
  printf "startup_gpu_ms %s\npeak_gpu_mb %.1f\n" "$us" "$(echo "$um / 1024" | bc -l)"
  printf "libraries_game %s\nlibraries_bare %s\n" "$(libs "$exe")" "$(libs "$bare")"
'
