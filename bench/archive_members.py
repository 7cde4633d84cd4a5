#!/usr/bin/env python3
"""Cuts the benchmark's inputs into members for archive_bench.

usage: archive_members.py TREE LZH WORK

TREE is the corpus tree, LZH the .lzh archive that `lha` made of its files (in name order, header
level 0, 1 or 2). Writes WORK/lzh.list and WORK/zlib.list for `archive_bench make-archive` and
`make-pack`: the lh5 data of each LZH member as a method 3 member (an -lh0- member, which lha
stores, as method 2), and each file compressed by zlib at level 6 as a method 4 member.
"""
import os
import struct
import sys
import zlib

tree, lzh, work = sys.argv[1:4]
names = sorted(os.listdir(tree))
data = open(lzh, "rb").read()
os.makedirs(os.path.join(work, "stored"), exist_ok=True)
lzh_lines, zlib_lines = [], []
at = 0
for name in names:
    content = os.path.join(tree, name)
    size = os.path.getsize(content)
    head = data[at:at + 26]
    method = head[2:7]
    packed, original = struct.unpack_from("<II", head, 7)
    level = head[20]
    if level == 2:
        header_size = struct.unpack_from("<H", head, 0)[0]
    else:
        header_size = head[0] + 2
        if level == 1:  # extended headers follow the base header and count in the packed size
            nxt = struct.unpack_from("<H", data, at + header_size - 2)[0]
            while nxt:
                packed -= nxt
                header_size += nxt
                nxt = struct.unpack_from("<H", data, at + header_size - 2)[0]
    assert original == size, (name, original, size)
    assert method in (b"-lh5-", b"-lh0-"), (name, method)
    stored = os.path.join(work, "stored", name + ".lh5")
    with open(stored, "wb") as out:
        out.write(data[at + header_size:at + header_size + packed])
    lzh_lines.append("%d %s %s %s" % (3 if method == b"-lh5-" else 2, stored, content, name))
    at += header_size + packed
    stream = os.path.join(work, "stored", name + ".zz")
    with open(content, "rb") as f, open(stream, "wb") as out:
        out.write(zlib.compress(f.read(), 6))
    zlib_lines.append("4 %s %s %s" % (stream, content, name))
for list_name, lines in (("lzh.list", lzh_lines), ("zlib.list", zlib_lines)):
    with open(os.path.join(work, list_name), "w") as out:
        out.write("\n".join(lines) + "\n")
