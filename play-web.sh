#!/usr/bin/env bash
# Builds the browser version and serves it on http://127.0.0.1:8000/ (PORT=...
# for another port) until Ctrl-C. Open that address in a browser on this
# machine; for a phone, put build-web/site/ on any static HTTPS host (README).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
web/build.sh
echo "bombcube in the browser: http://127.0.0.1:${PORT:-8000}/"
exec node web/serve.mjs build-web/site "${PORT:-8000}"
