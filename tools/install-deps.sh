#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, play and test.
# Runs apt-get through sudo when not root; does nothing when all are there.
# --web adds what the browser build and its tests need (and the browser
# test's npm packages, pinned in web/test/package-lock.json).
set -euo pipefail
cd "$(dirname "$0")/.."
web=0
[ "${1:-}" = --web ] && web=1

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  libbox2d-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  xvfb xauth
  clang-14 libclang-rt-14-dev libfuzzer-14-dev
)

# The browser build: emscripten, the tools that unpack and generate the
# libraries' Debian sources (dpkg-source; tclsh for SQLite's single file), the
# font subsetter, the compressor of the site's brotli copies, and the three
# browser engines of the browser test (Chromium; Firefox ESR; WebKitGTK, whose
# WebDriver brings its MiniBrowser) with the X server they run headful under.
web_packages=(
  emscripten dpkg-dev tcl python3-fonttools python3-brotli chromium firefox-esr webkit2gtk-driver
)
[ "$web" = 1 ] && packages+=("${web_packages[@]}")
# Node and npm may come from elsewhere (a newer node); Debian's do otherwise.
if [ "$web" = 1 ] && ! command -v npm >/dev/null; then packages+=(nodejs npm); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser test's packages, exactly as locked; again only when the lock changed.
if [ "$web" = 1 ]; then
  stamp=web/test/node_modules/.package-lock.json
  if [ ! -f "$stamp" ] || [ web/test/package-lock.json -nt "$stamp" ]; then
    (cd web/test && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
  fi
fi
