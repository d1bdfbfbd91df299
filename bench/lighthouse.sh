#!/usr/bin/env bash
# Lighthouse 12.2.3, an auditor that is not ours, on the site as ./play-web.sh
# serves it (web/serve.mjs), in Debian's Chromium: five runs with the mobile
# preset and five with the desktop one, then the medians of each score, of
# the page's first game frame (its bombcube-first-frame mark), LCP, Total
# Blocking Time and the longest main-thread task.
#     bench/lighthouse.sh [SITE]       (SITE: build-web/site, built first)
# A benchmark, not a test: about three minutes here. Lighthouse goes into
# $BOMBCUBE_WEB_BUILD/lighthouse (npm i -E, once); the reports stay there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${BOMBCUBE_WEB_BUILD:-$root/build-web}
site=${1:-$out/site}
runs=${BOMBCUBE_LIGHTHOUSE_RUNS:-5}
[ -f "$site/index.html" ] || { echo "bench/lighthouse.sh: no site in $site: run web/build.sh" >&2; exit 1; }
tool=$out/lighthouse
if [ ! -x "$tool/node_modules/.bin/lighthouse" ]; then
  mkdir -p "$tool"
  (cd "$tool" && { [ -f package.json ] || echo '{"private": true}' >package.json; } &&
    npm i -E lighthouse@12.2.3 --no-audit --no-fund --loglevel=error)
fi
reports=$tool/reports
rm -rf "$reports"
mkdir -p "$reports"

# The server, by its process id.
log=$(mktemp)
node "$root/web/serve.mjs" "$site" 0 >"$log" &
server=$!
trap 'kill "$server" 2>/dev/null; rm -f "$log"' EXIT
for _ in $(seq 100); do grep -q serving "$log" && break; sleep 0.1; done
url=$(sed -n 's/^serving //p' "$log")
[ -n "$url" ] || { echo "bench/lighthouse.sh: the server did not start" >&2; exit 1; }

# WebGL on SwiftShader, as the browser tests have it: headless Chromium has no
# GPU and would otherwise leave WebGL off, so the page would be measured on
# SDL's software renderer, which a phone with a GPU never uses.
flags="--headless=new --no-first-run --no-default-browser-check --disable-background-networking"
flags="$flags --use-angle=swiftshader --enable-unsafe-swiftshader"
[ "$(id -u)" -eq 0 ] && flags="$flags --no-sandbox"
started=$SECONDS
for preset in mobile desktop; do
  for n in $(seq "$runs"); do
    extra=()
    [ "$preset" = desktop ] && extra=(--preset=desktop)
    # Each run on a fresh profile, as a first visit.
    CHROME_PATH=${BOMBCUBE_CHROMIUM:-/usr/bin/chromium} "$tool/node_modules/.bin/lighthouse" "$url" \
      --quiet --output=json --output-path="$reports/$preset-$n.json" \
      --only-categories=performance,accessibility,best-practices "${extra[@]}" --chrome-flags="$flags" ||
      echo "bench/lighthouse.sh: run $preset $n failed" >&2
  done
done

node - "$reports" "$((SECONDS - started))" <<'EOF'
const fs = require('fs');
const path = require('path');
const [dir, seconds] = process.argv.slice(2);
const median = (v) => {
  const s = v.filter((x) => typeof x === 'number' && !Number.isNaN(x)).sort((a, b) => a - b);
  if (!s.length) return null;
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const fmt = (x, unit = '') => (x === null ? 'n/a' : `${Math.round(x)}${unit}`);
for (const preset of ['mobile', 'desktop']) {
  const runs = fs.readdirSync(dir).filter((f) => f.startsWith(preset + '-')).map((f) =>
    JSON.parse(fs.readFileSync(path.join(dir, f), 'utf8')));
  const score = (r, c) => (r.categories[c] && r.categories[c].score !== null ? r.categories[c].score * 100 : null);
  const audit = (r, a) => (r.audits[a] ? r.audits[a].numericValue : null);
  const mark = (r) => {
    const items = (r.audits['user-timings'] && r.audits['user-timings'].details &&
      r.audits['user-timings'].details.items) || [];
    const m = items.find((i) => i.name === 'bombcube-first-frame');
    return m ? m.startTime : null;
  };
  const longest = (r) => {
    const items = (r.audits['long-tasks'] && r.audits['long-tasks'].details && r.audits['long-tasks'].details.items) || [];
    return items.length ? Math.max(...items.map((i) => i.duration)) : 0;
  };
  // An audit that errored, and why (the first reason seen): NO_LCP, for one,
  // when the page painted no text or image, since a canvas never counts.
  const errored = new Map();
  for (const r of runs) for (const [id, a] of Object.entries(r.audits))
    if (a.scoreDisplayMode === 'error' && !errored.has(id)) errored.set(id, String(a.errorMessage || '').split(': ').pop());
  console.log(`${preset} (${runs.length} runs): Performance ${fmt(median(runs.map((r) => score(r, 'performance'))))}, ` +
    `Accessibility ${fmt(median(runs.map((r) => score(r, 'accessibility'))))}, ` +
    `Best practices ${fmt(median(runs.map((r) => score(r, 'best-practices'))))}; ` +
    `first frame ${fmt(median(runs.map(mark)), ' ms')}, LCP ${fmt(median(runs.map((r) => audit(r, 'largest-contentful-paint'))), ' ms')}, ` +
    `FCP ${fmt(median(runs.map((r) => audit(r, 'first-contentful-paint'))), ' ms')}, ` +
    `TBT ${fmt(median(runs.map((r) => audit(r, 'total-blocking-time'))), ' ms')}, ` +
    `longest task ${fmt(median(runs.map(longest)), ' ms')}`);
  if (errored.size) {
    const why = new Map();
    for (const [id, reason] of errored) why.set(reason, [...(why.get(reason) || []), id]);
    for (const [reason, ids] of why) console.log(`  audits that errored (${reason}): ${ids.sort().join(', ')}`);
  }
}
console.log(`(${seconds} s for all runs)`);
EOF
