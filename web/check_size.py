#!/usr/bin/env python3
"""Tests what a phone downloads on its first visit: every file of the site
once, as the server sends it, with brotli and with gzip (each file's .br or
.gz copy beside it, or the file itself where it has none). Prints each file's
share and checks both totals against their limits.

    check_size.py SITE [BROTLI_LIMIT GZIP_LIMIT]
"""
import os
import sys

# The whole site in bytes on the wire, by encoding.
BROTLI_LIMIT = 1_000_000
GZIP_LIMIT = 1_000_000


def wire(site, name, ext):
    copy = os.path.join(site, name + ext)
    return os.path.getsize(copy) if os.path.exists(copy) else os.path.getsize(os.path.join(site, name))


def main():
    if len(sys.argv) not in (2, 4):
        sys.exit(__doc__)
    site = sys.argv[1]
    br_limit, gz_limit = (int(sys.argv[2]), int(sys.argv[3])) if len(sys.argv) == 4 else (BROTLI_LIMIT, GZIP_LIMIT)
    names = sorted(n for n in os.listdir(site)
                   if os.path.isfile(os.path.join(site, n)) and not n.endswith((".br", ".gz", ".tmp")))
    if "index.html" not in names:
        sys.exit("%s has no index.html" % site)
    br_total = gz_total = raw_total = 0
    print("%-34s %9s %9s %9s" % ("file", "bytes", "brotli", "gzip"))
    for name in names:
        raw = os.path.getsize(os.path.join(site, name))
        br, gz = wire(site, name, ".br"), wire(site, name, ".gz")
        raw_total, br_total, gz_total = raw_total + raw, br_total + br, gz_total + gz
        print("%-34s %9d %9d %9d" % (name, raw, br, gz))
    print("%-34s %9d %9d %9d (limits: brotli %d, gzip %d)" % ("all", raw_total, br_total, gz_total,
                                                               br_limit, gz_limit))
    over = []
    if br_total > br_limit:
        over.append("%d bytes over with brotli" % (br_total - br_limit))
    if gz_total > gz_limit:
        over.append("%d bytes over with gzip" % (gz_total - gz_limit))
    if over:
        sys.exit("the site's download is " + " and ".join(over))


if __name__ == "__main__":
    main()
