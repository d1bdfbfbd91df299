#!/usr/bin/env bash
# Runs every benchmark of the Quality section and prints its table (Markdown),
# with the date, the commit, the machine and its load, on stdout; the raw
# output goes to $OUT (default a fresh folder under /tmp, named on stderr).
#     bench/run-all.sh            # about 5 to 6 minutes on the build machine
# Needs a Release or RelWithDebInfo build in build/ (BUILD=dir for another),
# xvfb-run and GNU time. Not a CI stage: the figures depend on the machine.
#
# Other benchmarks join the table as scripts bench/still-*.sh: each is run
# from the project's folder with BUILD set, and every line it prints that
# begins with "|" is taken as a row of the table (| What | Figure | Target |).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
out=${OUT:-$(mktemp -d /tmp/bombcube-figures-XXXXXX)}
mkdir -p "$out"
echo "run-all: raw output in $out" >&2
for exe in "$build/bench/bombcube_bench" "$build/bombcube" "$build/bench/bombcube_bare_window"; do
  [ -x "$exe" ] || { echo "run-all: build $exe first" >&2; exit 2; }
done
began=$(date +%s)
load_before=$(cut -d" " -f1-3 /proc/loadavg)

# The benchmarks in one process, under Xvfb (the window's pacing needs a display).
# The commit benchmark writes on a real disk: $BOMBCUBE_BENCH_DIR, else /var/tmp.
BOMBCUBE_BENCH_DIR=${BOMBCUBE_BENCH_DIR:-/var/tmp} xvfb-run -a -s "-screen 0 1280x720x24" \
  "$build/bench/bombcube_bench" --benchmark_out="$out/bench.json" --benchmark_out_format=json \
  >"$out/bench.txt" 2>&1 || { echo "run-all: the benchmarks failed; see $out/bench.txt" >&2; exit 1; }

BUILD=$build bench/startup.sh >"$out/startup.txt" 2>&1 || { echo "run-all: startup.sh failed" >&2; exit 1; }

: >"$out/rows.txt"
for script in bench/still-*.sh; do
  [ -e "$script" ] || continue
  echo "run-all: $script" >&2
  if BUILD=$build bash "$script" >"$out/$(basename "$script" .sh).txt" 2>&1; then
    grep '^|' "$out/$(basename "$script" .sh).txt" >>"$out/rows.txt" || true
  else
    echo "| $script | failed (see $out) | |" >>"$out/rows.txt"
  fi
done

# The browser's rows (bench/web_still.mjs, bench/web_bench.mjs), when the
# browser build (web/build.sh) and the browser tests' packages (npm ci in
# web/test) are there; SITE for another site than build-web/site.
site=${SITE:-build-web/site}
if [ -f "$site/index.html" ] && [ -d web/test/node_modules/puppeteer-core ]; then
  for script in web_still web_bench; do
    echo "run-all: bench/$script.mjs" >&2
    node --no-experimental-fetch "bench/$script.mjs" "$site" $([ $script = web_bench ] && echo "$build/bombcube") \
      >"$out/$script.txt" 2>&1 || true
    grep '^|' "$out/$script.txt" >>"$out/rows.txt" || echo "| bench/$script.mjs | failed (see $out) | |" >>"$out/rows.txt"
  done
else
  echo "| The browser's rows | not measured: no $site (web/build.sh) or no web/test/node_modules (npm ci) | |" >>"$out/rows.txt"
fi

load_after=$(cut -d" " -f1-3 /proc/loadavg)
took=$(( $(date +%s) - began ))
python3 - "$out" "$load_before" "$load_after" "$took" <<'PY'
import json, os, subprocess, sys
out, load_before, load_after, took = sys.argv[1:5]
bench = {b["name"]: b for b in json.load(open(os.path.join(out, "bench.json")))["benchmarks"]
         if b.get("run_type", "iteration") == "iteration"}
startup = dict(l.split() for l in open(os.path.join(out, "startup.txt")) if len(l.split()) == 2)

def find(name):
    # By name, with Google Benchmark's suffixes ("/iterations:5", "/manual_time") or not.
    for full, b in bench.items():
        if full == name or full.startswith(name + "/"):
            return b
    return None

def c(name, counter):
    b = find(name)
    if b is None:
        raise SystemExit(f"run-all: no result for {name}")
    if "error_message" in b:
        raise SystemExit(f"run-all: {name}: {b['error_message']}")
    return float(b[counter])

def us(v):
    return f"{v / 1000:.2f} ms" if v >= 1000 else f"{v:.1f} µs"

rows = []
def row(what, figure, target, met):
    rows.append(f"| {what} | {figure} | {target} | {'yes' if met else '**no**'} |")

n = "BM_Level4BusiestVsBareBox2d/0"
r = c(n, "ratio")
row("Level 4 at its busiest, headless, against a bare Box2D world stepped alone (same steps, bodies made and removed; one loop, alternating)",
    f"{us(c(n, 'game_us_per_frame'))} against {us(c(n, 'bare_box2d_us_per_frame'))}: {r:.2f} × "
    f"(median of 7; {c(n, 'ratio_lowest'):.2f} to {c(n, 'ratio_highest'):.2f} ×; "
    f"{c(n, 'game_steps_per_frame'):.3f} / {c(n, 'bare_steps_per_frame'):.3f} steps, "
    f"{c(n, 'game_contacts_per_frame'):.1f} / {c(n, 'bare_contacts_per_frame'):.1f} contacts a frame)",
    "at most 1.2 ×", r <= 1.2)
n = "BM_Level4BusiestVsBareBox2d/100"
row("The same, drifted bare bodies put back each frame (untimed)",
    f"{c(n, 'ratio'):.2f} × ({c(n, 'put_back_per_frame'):.1f} bodies put back a frame)", "for comparison", True)
n = "BM_BossBusiestVsBareBox2d"
r = c(n, "ratio")
row("The boss fight at its busiest against a bare world testing the same kinematic bodies with b2TestOverlap",
    f"{us(c(n, 'game_us_per_frame'))} against {us(c(n, 'bare_box2d_us_per_frame'))}: {r:.2f} × "
    f"(median of 9; {c(n, 'ratio_lowest'):.2f} to {c(n, 'ratio_highest'):.2f} ×; "
    f"{c(n, 'overlap_tested'):.0f} / {c(n, 'bare_overlap_tested'):.1f} bodies tested, {c(n, 'parked'):.0f} bullets parked)",
    "at most 1.3 ×", r <= 1.3)
n = "BM_BossFightHourVsSixMinutes"
r = c(n, "hour_vs_six_min")
row("A boss fight held going for an hour against its first six minutes (CPU a frame)",
    f"{us(c(n, 'hour_us_per_frame'))} against {us(c(n, 'six_min_us_per_frame'))}: {r:.3f} × "
    f"(last six minutes {c(n, 'last_vs_first_six_min'):.3f} ×); bullets {c(n, 'bullets_at_six_min'):.0f} → {c(n, 'bullets_at_hour'):.0f}, "
    f"active objects {c(n, 'active_objects_six_min'):.0f} → {c(n, 'active_objects_hour'):.0f}, "
    f"resident memory +{c(n, 'rss_growth_after_six_min_kb'):.0f} KB after six minutes",
    "within 1.2 ×, memory flat", r <= 1.2)
n = "BM_HundredBotFights"
r = c(n, "last_vs_first")
row("100 bot fights back to back: a boss frame's CPU in the last ten against the first ten",
    f"{us(c(n, 'last_ten_us_per_boss_frame'))} against {us(c(n, 'first_ten_us_per_boss_frame'))}: {r:.3f} × "
    f"({c(n, 'bullets_per_fight'):.1f} bullets a fight; resident memory +{c(n, 'rss_growth_after_ten_kb'):.0f} KB after the tenth)",
    "within 1.2 ×, memory flat", r <= 1.2)
n = "BM_CommitOnTheFramesThread"
p99 = c(n, "frame_thread_p99_us")
row(f"A commit's time on the frame's thread, 1,000 frames ({find(n).get('label', '?')}, a real disk)",
    f"median {us(c(n, 'frame_thread_median_us'))}, p99 {us(p99)}, worst {us(c(n, 'frame_thread_max_us'))}; "
    f"written on the frame's thread as before: median {us(c(n, 'before_median_us'))}, p99 {us(c(n, 'before_p99_us'))}",
    "p99 at most 0.3 ms", p99 <= 300)
for bombs in (10, 100, 1000):
    n = f"BM_DrawnBombs/{bombs}"
    r = c(n, "ratio")
    row(f"A drawn frame with {bombs} bombs against a bare SDL2 loop drawing the same ground and circles (software renderer, 1280 × 720)",
        f"{us(c(n, 'painter_us_per_frame'))} against {us(c(n, 'bare_sdl_us_per_frame'))}: {r:.2f} × "
        f"({c(n, 'painter_calls'):.0f} SDL calls against {c(n, 'bare_calls'):.0f})", "at most 1.1 ×", r <= 1.1)
for w, h in ((1280, 720), (2400, 1080)):
    n = f"BM_LookFrameVsBareSdl/{w}/{h}"
    r = c(n, "ratio")
    row(f"A drawn frame of level 4 at its busiest, {w} × {h}, against the painter's own calls replayed",
        f"{us(c(n, 'painter_us_per_frame'))} against {us(c(n, 'bare_sdl_us_per_frame'))}: {r:.2f} ×", "at most 1.1 ×", r <= 1.1)
r = float(startup["startup_ratio"])
row("Start to first frame from the process's start, a first start (fresh profile), against a bare SDL2 window started the same way",
    f"{startup['startup_game_ms']} ms against {startup['startup_bare_ms']} ms: {r:.2f} × "
    f"({startup['libraries_game']} shared libraries against {startup['libraries_bare']})", "at most 1.3 ×", r <= 1.3)
r = float(startup["startup_again_ratio"])
row("The same, a later start (the profile an earlier start left)",
    f"{startup['startup_again_ms']} ms against {startup['startup_bare_ms']} ms: {r:.2f} ×", "at most 1.3 ×", r <= 1.3)
r = float(startup["peak_ratio"])
row("Peak memory of a first start", f"{startup['peak_game_mb']} MB against {startup['peak_bare_mb']} MB: {r:.2f} ×",
    "at most 1.5 ×", r <= 1.5)
r = float(startup["peak_again_ratio"])
row("Peak memory of a later start", f"{startup['peak_again_mb']} MB against {startup['peak_bare_mb']} MB: {r:.2f} ×",
    "at most 1.5 ×", r <= 1.5)
row("Start and peak memory with --renderer gpu (Mesa's llvmpipe)",
    f"{startup['startup_gpu_ms']} ms, {startup['peak_gpu_mb']} MB", "for comparison", True)
b = find("BM_WindowPacing")
if b is not None:
    row("Frame pacing, a real window over 600 frames",
        f"median {float(b['median_ms']):.3f} ms; 5th to 95th percentile {float(b['p5_ms']):.2f} to {float(b['p95_ms']):.2f} ms"
        if all(k in b for k in ("median_ms", "p5_ms", "p95_ms")) else "see bench.txt", "16.7 ms ± 1 ms",
        all(k in b for k in ("p5_ms", "p95_ms")) and float(b["p5_ms"]) >= 15.667 and float(b["p95_ms"]) <= 17.667)
n = "BM_PausedHour"
row("An hour on level 1's pause panel", f"{float(find(n)['real_time']) / 1000:.2f} s for the hour; "
    f"{c(n, 'call_entries'):.0f} call entries; resident memory +{c(n, 'rss_growth_kb'):.0f} KB", "flat", True)
n = "BM_LoseMenuFrame"
row("Store transactions while the lose menu shows",
    f"{c(n, 'transactions_after_first_lost_frame'):.0f} in {c(n, 'frames'):.0f} frames after the lost one",
    "at most 1 (the run booked), then 0", c(n, "transactions_after_first_lost_frame") <= 1)
for bombs in (10, 100, 1000):
    n = f"BM_HeadlessBombs/{bombs}"
    row(f"A headless frame with {bombs} live red bombs against a bare Box2D world stepping the same bodies (timed in separate blocks)",
        f"{us(c(n, 'game_us_per_frame'))} against {us(c(n, 'bare_box2d_us_per_frame'))}: {c(n, 'ratio'):.2f} ×", "for comparison", True)
n = "BM_SkinShopFrame"
row("Store transactions a frame in the skin shop with nothing changing", f"{c(n, 'transactions_per_frame'):.0f}", "0",
    c(n, "transactions_per_frame") == 0)
b = find("BM_MixerShare")
if b is not None:
    share = float(b["core_share"]) * 100
    row("The mixer's CPU per second of audio, the music fading between loops and all effect voices busy",
        f"{float(b['cpu_time']):.2f} ms: {share:.2f} % of a core", "at most 2 %", share <= 2)
n = "BM_BotRun"
row("Bot runs headless", f"{c(n, 'runs/s'):.1f} runs a second, {c(n, 'frames/s') / 1000:.0f} k frames a second", "for comparison", True)

rows += [l.rstrip("\n") for l in open(os.path.join(out, "rows.txt")) if l.startswith("|")]
commit = subprocess.run(["git", "describe", "--always", "--dirty"], capture_output=True, text=True).stdout.strip()
print(f"Measured {subprocess.run(['date', '-u', '+%d %B %Y %H:%M UTC'], capture_output=True, text=True).stdout.strip()}, "
      f"commit {commit}, {os.cpu_count()} cores, load {load_before} before and {load_after} after; "
      f"bench/run-all.sh took {int(took) // 60} min {int(took) % 60} s.")
print()
print("| What | Figure | Target | Met |")
print("|---|---|---|---|")
for r in rows:
    print(r if r.count("|") >= 5 else r.rstrip(" |") + " | |")
PY
