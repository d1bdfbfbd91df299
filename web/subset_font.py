#!/usr/bin/env python3
"""Cuts the game's font (DejaVu Sans) down to what the game can show: printable
ASCII (numbers and captions are made of it at run time) and every other
character that appears in the game's sources. web/check_font.py tests it."""
import argparse
import os
import sys

from fontTools import subset

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
FOLDERS = ["profile", "level", "arena", "boss", "menus", "scenes", "host"]


def source_characters(root):
    chars = set()
    for folder in FOLDERS:
        for base, _, files in os.walk(os.path.join(root, folder)):
            for name in files:
                if name.endswith((".cpp", ".h", ".in")):
                    text = open(os.path.join(base, name), encoding="utf-8").read()
                    chars.update(c for c in text if ord(c) > 0x7E)
    return chars


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    if not os.path.exists(FONT):
        sys.exit("subset_font.py: %s is missing (Debian's fonts-dejavu-core)" % FONT)
    chars = {chr(c) for c in range(0x20, 0x7F)} | source_characters(a.root)
    options = subset.Options()
    options.hinting = False  # the painter draws anti-aliased at any size; hints only add bytes
    options.layout_features = ["kern", "liga"]
    options.name_IDs = [1, 2]
    options.notdef_outline = True
    font = subset.load_font(FONT, options)
    s = subset.Subsetter(options)
    s.populate(unicodes=[ord(c) for c in sorted(chars)])
    s.subset(font)
    os.makedirs(os.path.dirname(a.out), exist_ok=True)
    tmp = a.out + ".tmp"
    subset.save_font(font, tmp, options)
    os.replace(tmp, a.out)


if __name__ == "__main__":
    main()
