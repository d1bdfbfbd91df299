#!/usr/bin/env bash
# Builds the game for the browser into build-web/site/ (index.html, .js, .wasm,
# .data, manifest, service worker, icon) and the headless driver for node into
# build-web/.
#
# The four libraries (SDL2, Box2D, FreeType, SDL2_ttf) are built from
# their Debian source packages with emscripten as static libraries, once, into
# a cache outside the repository: $BOMBCUBE_WEB_CACHE, by default
# ${XDG_CACHE_HOME:-~/.cache}/bombcube-web. A build there is keyed by the
# packages' versions, the compiler's and the flags; it is made in a temporary
# folder and moved into place, so a killed build leaves no half cache. The
# sources come through a private apt configuration in that cache (a deb-src
# copy of the system's Debian sources): nothing in the system's apt changes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${BOMBCUBE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/bombcube-web}
out=${BOMBCUBE_WEB_BUILD:-$root/build-web}
jobs=$(nproc)
# emscripten's tools load node modules (acorn) from Debian's folder; node 20 needs both.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export NODE_OPTIONS="--no-experimental-fetch${NODE_OPTIONS:+ $NODE_OPTIONS}"

for tool in emcc emcmake dpkg-source patch gzip node; do
  command -v "$tool" >/dev/null || { echo "web/build.sh: $tool is missing: run tools/install-deps.sh" >&2; exit 1; }
done
# Debian's python, which has Debian's fonttools (a python earlier on PATH may not).
python=/usr/bin/python3
"$python" -c "import fontTools.subset" 2>/dev/null ||
  { echo "web/build.sh: python3-fonttools is missing: run tools/install-deps.sh" >&2; exit 1; }

# ---------------------------------------------------------------- sources
packages=(libsdl2 box2d freetype libsdl2-ttf)
apt_dir=$cache/apt
mkdir -p "$apt_dir"/{etc,lists/partial,archives/partial}
# Only the system's Debian entries, as deb-src; the other lists (if any) stay out.
src_list=$apt_dir/etc/debian-src.sources
tmp_list=$(mktemp "$apt_dir/etc/.new.XXXXXX")
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$tmp_list"
fi
if [ -f /etc/apt/sources.list ]; then
  grep -E '^deb[[:space:]].*debian' /etc/apt/sources.list | sed 's/^deb\([[:space:]]\)/deb-src\1/' \
    >"$apt_dir/etc/debian-src.list.tmp" || true
fi
mv "$tmp_list" "$src_list"
[ -s "$apt_dir/etc/debian-src.list.tmp" ] && mv "$apt_dir/etc/debian-src.list.tmp" "$apt_dir/etc/debian-src.list"
rm -f "$apt_dir/etc/debian-src.list.tmp"
cat >"$apt_dir/apt.conf" <<EOF
Dir::Etc::SourceList "/dev/null";
Dir::Etc::SourceParts "$apt_dir/etc";
Dir::State::Lists "$apt_dir/lists";
Dir::Cache "$apt_dir";
Dir::Cache::archives "$apt_dir/archives";
APT::Sandbox::User "root";
EOF
export APT_CONFIG=$apt_dir/apt.conf
# A fresh list when the network is there; an older one does when it is not.
if ! apt-get update -qq 2>"$apt_dir/update.log"; then
  ls "$apt_dir"/lists/*Sources* >/dev/null 2>&1 || { cat "$apt_dir/update.log" >&2; exit 1; }
  echo "web/build.sh: apt update failed; using the source lists from an earlier run" >&2
fi
versions=()
for p in "${packages[@]}"; do
  v=$(apt-cache showsrc --only-source "$p" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -n1)
  [ -n "$v" ] || { echo "web/build.sh: no Debian source package $p" >&2; exit 1; }
  versions+=("$p=$v")
done

# ---------------------------------------------------------------- libraries
# Size first, and the engine's own exceptions (no JavaScript round trip per call
# that may throw): the game links with the same flag.
lib_flags="-Os -fwasm-exceptions"
# SDL with what the page uses: video (its WebGL renderer, and the software one
# where a browser has no WebGL), events, audio, timers and file reading (the
# font). The dummy and disk drivers, offscreen video, CPU probing and threads
# are never reached in a page.
sdl_options=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF
  -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_LOADSO=OFF
  -DSDL_FILESYSTEM=OFF -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF
  -DSDL_CPUINFO=OFF -DSDL_THREADS=OFF -DSDL_OPENGL=OFF)
# Nor does it show video (YUV), keep run-length surfaces, or blit from
# surfaces of fewer than 32 bits a pixel or to RGB565 ones: the game's
# surfaces are all 32-bit, and what blits it does stay.
sdl_defines="-DSDL_HAVE_YUV=0 -DSDL_HAVE_RLE=0 -DSDL_HAVE_BLIT_0=0 -DSDL_HAVE_BLIT_1=0 -DSDL_HAVE_BLIT_N_RGB565=0"
# FreeType with only what draws a TrueType font anti-aliased (the game's texts
# are all blended): the other drivers and the monochrome renderer are not linked.
freetype_modules='FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )'

# Two changes to SDL for the page's start (web/patches): its WebGL renderer
# compiles each shader when a draw first needs it, and its window does not
# resize a canvas that CSS already sizes to find that out.
sdl_patch=$root/web/patches/sdl2-page-start.patch
key_text="$(emcc --version | sed -n 1p) ${versions[*]} $lib_flags ${sdl_options[*]} $sdl_defines $freetype_modules"
key_text="$key_text $(sha256sum <"$sdl_patch" | cut -c1-16) deps-6"
key=$(printf '%s' "$key_text" | sha256sum | cut -c1-16)
prefix=$cache/deps-$key

build_deps() {
  local work=$1 p
  mkdir -p "$work/src" "$work/prefix"
  (cd "$work/src" && apt-get source -qq "${versions[@]}" >/dev/null 2>"$work/source.log") ||
    { cat "$work/source.log" >&2; return 1; }

  dir() { find "$work/src" -maxdepth 1 -type d -name "$1-[0-9]*" | sed -n 1p; }
  local cm=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$work/prefix" -DCMAKE_PREFIX_PATH="$work/prefix"
    -DCMAKE_FIND_ROOT_PATH="$work/prefix" "-DCMAKE_C_FLAGS=$lib_flags" "-DCMAKE_CXX_FLAGS=$lib_flags"
    -DBUILD_SHARED_LIBS=OFF)
  step() { local name=$1; shift; echo "web/build.sh: building $name" >&2; "$@" >"$work/$name.log" 2>&1 ||
    { tail -n 40 "$work/$name.log" >&2; return 1; }; }
  build() {
    local name=$1 src=$2; shift 2
    step "$name-configure" emcmake cmake -S "$src" -B "$work/b-$name" "${cm[@]}" "$@" &&
      step "$name-build" cmake --build "$work/b-$name" -j"$jobs" &&
      step "$name-install" cmake --install "$work/b-$name"
  }
  printf '%s\n' "$freetype_modules" >"$(dir freetype)/include/freetype/config/ftmodule.h"
  patch -s -p1 -d "$(dir libsdl2)" <"$sdl_patch" || { echo "web/build.sh: $sdl_patch does not apply" >&2; return 1; }
  mkdir -p "$work/prefix/lib"
  build box2d "$(dir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF &
  local box2d_job=$!
  build freetype "$(dir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON &
  local freetype_job=$!
  build sdl2 "$(dir libsdl2)" "${sdl_options[@]}" "-DCMAKE_C_FLAGS=$lib_flags $sdl_defines"
  wait "$freetype_job"
  build sdl2_ttf "$(dir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
  wait "$box2d_job"
  printf '%s\n' "$key_text" >"$work/prefix/KEY"
}

# What a killed build left (its temporary folder) goes once it is a day old;
# a younger one may belong to a build running now.
find "$cache" -maxdepth 1 -name '.deps-*' -type d -mmin +1440 -exec rm -rf {} + 2>/dev/null || true
if [ ! -f "$prefix/KEY" ]; then
  work=$(mktemp -d "$cache/.deps-$key.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  echo "web/build.sh: building the libraries into $prefix (once)" >&2
  build_deps "$work"
  rm -rf "$prefix"
  mv "$work/prefix" "$prefix"
  rm -rf "$work"
  trap - EXIT
fi

# ---------------------------------------------------------------- the game
# CMake keeps where it found the libraries: new libraries, a fresh configuration.
if [ "$(cat "$out/.deps-key" 2>/dev/null)" != "$key" ]; then
  rm -f "$out/CMakeCache.txt"
  mkdir -p "$out"
  printf '%s\n' "$key" >"$out/.deps-key"
fi
# Size first: the whole game is one download on a phone.
emcmake cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=MinSizeRel -DBOMBCUBE_BENCH=OFF \
  -DBOMBCUBE_WEB_DEPS="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" >/dev/null
cmake --build "$out" -j"$jobs"
echo "web/build.sh: the site is in $out/site" >&2
