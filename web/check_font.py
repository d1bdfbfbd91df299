#!/usr/bin/env python3
"""Tests that the web build's font has a glyph for every character the game
shows: each text of every scene as the driver sees it (on a first run, in the
tutorial and in each level), every string literal of the game's sources, and
the digits and signs that numbers are made of."""
import argparse
import os
import re
import subprocess
import sys
import tempfile

from fontTools.ttLib import TTFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FOLDERS = ["profile", "level", "arena", "boss", "menus", "scenes", "host/sdl"]
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def literals():
    for folder in FOLDERS:
        for base, _, files in os.walk(os.path.join(ROOT, folder)):
            for name in files:
                if name.endswith((".cpp", ".h")):
                    path = os.path.join(base, name)
                    for n, line in enumerate(open(path, encoding="utf-8"), 1):
                        if line.lstrip().startswith(("#include", "//")):
                            continue
                        for m in LITERAL.finditer(line):
                            yield "%s:%d" % (os.path.relpath(path, ROOT), n), m.group(1)


def shown_texts(driver):
    scenes = re.findall(r'\{"([^"]+)",', open(os.path.join(ROOT, "scenes/Scenes.cpp")).read())
    if not scenes:
        sys.exit("check_font.py: found no scene names in scenes/Scenes.cpp")
    lines = ["start", "frames 30", "print objects"]
    for level in ["1", "2", "3", "4", "5"]:
        lines += ["pref Level " + level, "pref Attemps 3"]
        for scene in scenes:
            lines += ["load " + scene, "frames 200", "print objects"]
    with tempfile.NamedTemporaryFile("w", suffix=".play", delete=False) as f:
        f.write("\n".join(lines) + "\n")
        script = f.name
    try:
        run = subprocess.run(driver + ["--headless", script], capture_output=True, text=True)
    finally:
        os.unlink(script)
    if run.returncode != 0:
        sys.exit("check_font.py: the driver failed:\n" + run.stdout + run.stderr)
    texts = []
    for line in run.stdout.splitlines():
        m = re.search(r' text="((?:[^"\\]|\\.)*)"', line)
        if m:
            texts.append(("shown", m.group(1).replace('\\"', '"').replace("\\\\", "\\")))
    if not texts:
        sys.exit("check_font.py: the driver showed no texts")
    return texts


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--font", required=True)
    ap.add_argument("driver", nargs="+", help="the command that runs the game's driver")
    a = ap.parse_args()
    cmap = TTFont(a.font).getBestCmap()
    missing = {}
    for where, text in [("numbers", "0123456789-+$:.%")] + list(literals()) + shown_texts(a.driver):
        for c in text:
            if ord(c) >= 0x20 and ord(c) not in cmap:
                missing.setdefault(c, where)
    for c, where in sorted(missing.items()):
        print("no glyph for %r (U+%04X), first in %s" % (c, ord(c), where))
    if missing:
        sys.exit(1)
    print("the font covers every shown text")


if __name__ == "__main__":
    main()
