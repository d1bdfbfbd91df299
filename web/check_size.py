#!/usr/bin/env python3
"""Tests that the whole site downloads in at most 1 MB gzipped (what a phone
fetches on its first visit); prints each file's share."""
import gzip
import os
import sys

LIMIT = 1_000_000

site = sys.argv[1]
total = 0
for name in sorted(os.listdir(site)):
    path = os.path.join(site, name)
    if not os.path.isfile(path) or name.endswith(".tmp"):
        continue
    size = len(gzip.compress(open(path, "rb").read(), 9))
    total += size
    print("%-24s %8d bytes gzipped" % (name, size))
print("%-24s %8d bytes gzipped (limit %d)" % ("all", total, LIMIT))
if total > LIMIT:
    sys.exit("the site is %d bytes over its download limit" % (total - LIMIT))
