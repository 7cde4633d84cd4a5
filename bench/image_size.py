#!/usr/bin/env python3
"""The size of a PE image by section, and what fills its code and data, from the linker's map.

usage: image_size.py IMAGE MAP [TOP]

Prints each section's size (objdump -h), then the TOP (default 12) largest contributors to the
code, read-only data and unwind sections by library (or object file), and the largest objects of
the C++ library.
"""
import collections
import re
import subprocess
import sys

image, map_path = sys.argv[1], sys.argv[2]
top = int(sys.argv[3]) if len(sys.argv) > 3 else 12
print("%s: %d bytes" % (image, len(open(image, "rb").read())))
for line in subprocess.run(["i686-w64-mingw32-objdump", "-h", image], capture_output=True,
                           text=True, check=True).stdout.splitlines():
    f = line.split()
    if len(f) >= 7 and f[0].isdigit():
        print("  %-10s %8d" % (f[1], int(f[2], 16)))

by_library = collections.Counter()
by_member = collections.defaultdict(collections.Counter)
pending = None
lines = open(map_path, errors="replace").read().split("\n")
# What the linker dropped is listed before the memory map; only what follows went into the image.
start = next((i for i, line in enumerate(lines) if line.startswith("Linker script and memory map")), 0)
for line in lines[start:]:
    m = re.match(r"^ (\.[\w.$~]+)\s+0x[0-9a-f]+\s+0x([0-9a-f]+)\s+(\S+)", line)
    if m:
        section, size, origin = m.group(1), int(m.group(2), 16), m.group(3)
    else:
        alone = re.match(r"^ (\.[\w.$~]+)\s*$", line)
        cont = re.match(r"^\s+0x[0-9a-f]+\s+0x([0-9a-f]+)\s+(\S+)", line)
        if alone:
            pending = alone.group(1)
            continue
        if not (cont and pending):
            pending = None
            continue
        section, size, origin = pending, int(cont.group(1), 16), cont.group(2)
    pending = None
    if not section.startswith((".text", ".rdata", ".eh_frame", ".data")):
        continue
    library = re.sub(r"\(.*\)", "", origin).split("/")[-1]
    if library.endswith(".ltrans.o"):  # what link-time optimisation made of the program's files
        library = "the program, optimised as one (-flto)"
    member = re.search(r"\((.*)\)", origin)
    by_library[library] += size
    by_member[library][member.group(1) if member else library] += size
print("code, data and unwind tables by library:")
for library, size in by_library.most_common(top):
    print("  %8d %s" % (size, library))
for library in ("libstdc++.a",):
    if library in by_member:
        print("largest objects of %s:" % library)
        for member, size in by_member[library].most_common(6):
            print("  %8d %s" % (size, member))
