#!/usr/bin/env python3
"""Completes build-web/site/ around the game's .js, .wasm and .data: the page,
the manifest, the icons (drawn by the game's painter) and the service worker,
whose cache name carries a hash of every file it serves, so that a new build
replaces the old one whole at the next load."""
import argparse
import hashlib
import json
import os
import struct
import subprocess
import tempfile
import zlib

GAME_FILES = ["bombcube.js", "bombcube.wasm", "bombcube.data"]
ICON_SIZES = [192, 512]


def png(path, size, rgba):
    rows = b"".join(b"\0" + rgba[y * size * 4:(y + 1) * size * 4] for y in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        f.write(chunk(b"IEND", b""))


def write_if_changed(path, data):
    if isinstance(data, str):
        data = data.encode()
    if os.path.exists(path) and open(path, "rb").read() == data:
        return
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", required=True)
    ap.add_argument("--site", required=True)
    ap.add_argument("--icon-tool", nargs=argparse.REMAINDER, required=True)
    a = ap.parse_args()

    with tempfile.TemporaryDirectory() as tmp:
        for size in ICON_SIZES:
            raw = os.path.join(tmp, "icon.rgba")
            subprocess.run(a.icon_tool + [str(size), raw], check=True)
            data = open(raw, "rb").read()
            if len(data) != size * size * 4:
                raise SystemExit("site.py: the icon tool wrote %d bytes for %d px" % (len(data), size))
            out = os.path.join(a.site, "icon-%d.png" % size)
            png(out + ".new", size, data)
            write_if_changed(out, open(out + ".new", "rb").read())
            os.remove(out + ".new")

    write_if_changed(os.path.join(a.site, "index.html"), open(os.path.join(a.source, "index.html"), "rb").read())
    manifest = {
        "name": "bombcube",
        "short_name": "bombcube",
        "description": "Drag the cube, dodge the bombs.",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "landscape",
        "background_color": "#06060a",
        "theme_color": "#12141e",
        "icons": [{"src": "icon-%d.png" % s, "sizes": "%dx%d" % (s, s), "type": "image/png", "purpose": "any"}
                  for s in ICON_SIZES],
    }
    write_if_changed(os.path.join(a.site, "manifest.webmanifest"), json.dumps(manifest, indent=2) + "\n")

    served = ["index.html", "manifest.webmanifest"] + ["icon-%d.png" % s for s in ICON_SIZES] + GAME_FILES
    digest = hashlib.sha256()
    for name in served:
        digest.update(name.encode() + b"\0")
        digest.update(open(os.path.join(a.site, name), "rb").read())
    worker = open(os.path.join(a.source, "sw.js")).read()
    worker = worker.replace("@BUILD@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(["./"] + served))
    write_if_changed(os.path.join(a.site, "sw.js"), worker)


if __name__ == "__main__":
    main()
