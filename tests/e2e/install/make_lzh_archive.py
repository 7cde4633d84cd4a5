#!/usr/bin/env python3
"""Wraps the lh5 data of a file, compressed by LHa for UNIX (lha), as an LZH member (method 3) of a
single-part multi-file archive. Usage: make_lzh_archive.py INPUT MEMBER_NAME DESTINATION ARCHIVE

Members up to 1 MB carry their entry CRC; larger ones CRC 0 (not checked: computing it here would
be slow, and the scenarios compare the installed bytes anyway).
"""
import os
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
from entry_crc import entry_crc  # noqa: E402


def lh5_data(path):
    with tempfile.TemporaryDirectory() as work:
        archive = os.path.join(work, "member.lzh")
        subprocess.run(["lha", "aq", archive, os.path.basename(path)], check=True,
                       cwd=os.path.dirname(os.path.abspath(path)))
        raw = open(archive, "rb").read()
    if raw[2:7] != b"-lh5-" or raw[20] != 2:
        sys.exit("expected a level-2 header with lh5 data")
    header_size = struct.unpack_from("<H", raw, 0)[0]
    packed = struct.unpack_from("<I", raw, 7)[0]
    return raw[header_size:header_size + packed]


def main():
    source, name, destination, out = sys.argv[1:5]
    content = open(source, "rb").read()
    stored = lh5_data(source)
    crc = entry_crc(content) if len(content) <= 1 << 20 else 0
    header = bytearray(346)
    header[0:4] = b"mfen"
    struct.pack_into("<HHi", header, 4, 1, 346, int(os.stat(source).st_mtime))
    encoded = name.encode()
    header[16:16 + len(encoded)] = encoded
    struct.pack_into("<IIII", header, 276, len(content), len(stored), crc, 0)
    struct.pack_into("<IIhHH", header, 292, 3, 0, int(destination), 0x20, 0)
    with open(out, "wb") as f:
        f.write(b"mflh\0\0\0\0" + bytes(header) + stored)


main()
