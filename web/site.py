#!/usr/bin/env python3
"""Makes build-web/site/ from the game's .js, .wasm and .data (as the linker
wrote them into --game) and the page's sources: the game's files and the style
sheet under names that carry a hash of their content (a host may keep them for
good), the page, the manifest, the icons (drawn by the game's painter) and the
service worker, whose cache name carries a hash of every file it serves, so
that a new build replaces the old one whole at the next load. Beside each file
that compresses go its brotli (.br) and gzip (.gz) copies, for the server to
send as they are."""
import argparse
import gzip
import hashlib
import json
import os
import struct
import subprocess
import tempfile
import zlib

import brotli

ICON_SIZES = [192, 512]
# What is not named by its content; anything else in the site is a stale file.
FIXED = ["index.html", "sw.js", "manifest.webmanifest"] + ["icon-%d.png" % s for s in ICON_SIZES]


def hashed(name, data):
    stem, ext = os.path.splitext(name)
    return "%s.%s%s" % (stem, hashlib.sha256(data).hexdigest()[:12], ext)


def compressed_copies(path):
    """Writes PATH.br and PATH.gz when each is smaller than PATH; removes a
    copy that is not."""
    data = open(path, "rb").read()
    for ext, pack in ((".br", lambda d: brotli.compress(d, quality=11)),
                      (".gz", lambda d: gzip.compress(d, 9, mtime=0))):
        copy = path + ext
        if os.path.exists(copy) and os.path.getmtime(copy) >= os.path.getmtime(path):
            continue
        packed = pack(data)
        if len(packed) < len(data):
            write_if_changed(copy, packed)
        elif os.path.exists(copy):
            os.remove(copy)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def filtered(rgba, size):
    """Each row under the PNG filter that leaves it smallest by the usual
    measure (the least sum of its bytes as signed values): an icon's flat
    areas and gradients then compress to about a quarter less, lossless."""
    stride, bpp = size * 4, 4
    prev = bytes(stride)
    out = []
    for y in range(size):
        row = rgba[y * stride:(y + 1) * stride]
        left = bytes(bpp) + row[:-bpp]
        upleft = bytes(bpp) + prev[:-bpp]
        candidates = [
            row,
            bytes((x - a) & 255 for x, a in zip(row, left)),
            bytes((x - b) & 255 for x, b in zip(row, prev)),
            bytes((x - ((a + b) >> 1)) & 255 for x, a, b in zip(row, left, prev)),
            bytes((x - paeth(a, b, c)) & 255 for x, a, b, c in zip(row, left, prev, upleft)),
        ]
        kind = min(range(5), key=lambda k: sum(v if v < 128 else 256 - v for v in candidates[k]))
        out.append(bytes([kind]) + candidates[kind])
        prev = row
    return b"".join(out)


def png(path, size, rgba):
    rows = filtered(rgba, size)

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
    ap.add_argument("--game", required=True)
    ap.add_argument("--site", required=True)
    ap.add_argument("--icon-tool", nargs=argparse.REMAINDER, required=True)
    a = ap.parse_args()
    os.makedirs(a.site, exist_ok=True)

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

    # The game's files by their content's hash; the .js names its .wasm and
    # .data, so those are named first and the .js after.
    names = {}
    for name in ["bombcube.wasm", "bombcube.data"]:
        data = open(os.path.join(a.game, name), "rb").read()
        names[name] = hashed(name, data)
        write_if_changed(os.path.join(a.site, names[name]), data)
    script = open(os.path.join(a.game, "bombcube.js"), "rb").read()
    for name in ["bombcube.wasm", "bombcube.data"]:
        if script.count(name.encode()) == 0:
            raise SystemExit("site.py: bombcube.js does not name %s" % name)
        script = script.replace(name.encode(), names[name].encode())
    names["bombcube.js"] = hashed("bombcube.js", script)
    write_if_changed(os.path.join(a.site, names["bombcube.js"]), script)
    style = open(os.path.join(a.source, "page.css"), "rb").read()
    names["page.css"] = hashed("page.css", style)
    write_if_changed(os.path.join(a.site, names["page.css"]), style)

    page = open(os.path.join(a.source, "index.html")).read()
    for mark, name in (("@JS@", "bombcube.js"), ("@WASM@", "bombcube.wasm"), ("@DATA@", "bombcube.data"),
                       ("@CSS@", "page.css")):
        page = page.replace(mark, names[name])
    write_if_changed(os.path.join(a.site, "index.html"), page)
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

    # "./" is the page (index.html is the same file and never fetched twice).
    served = ["manifest.webmanifest"] + ["icon-%d.png" % s for s in ICON_SIZES] + sorted(names.values())
    digest = hashlib.sha256()
    for name in ["index.html"] + served:
        digest.update(name.encode() + b"\0")
        digest.update(open(os.path.join(a.site, name), "rb").read())
    worker = open(os.path.join(a.source, "sw.js")).read()
    worker = worker.replace("@BUILD@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(["./"] + served))
    write_if_changed(os.path.join(a.site, "sw.js"), worker)

    # Files of earlier builds go; each file left gets its compressed copies.
    keep = set(FIXED) | set(names.values())
    for name in os.listdir(a.site):
        base = name[:-3] if name.endswith((".br", ".gz")) else name
        if base not in keep:
            os.remove(os.path.join(a.site, name))
    for name in sorted(keep):
        compressed_copies(os.path.join(a.site, name))


if __name__ == "__main__":
    main()
