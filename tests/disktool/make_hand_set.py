#!/usr/bin/env python3
"""Writes a small diskette set by hand, without disktool: two folders DISK01 and DISK02, a profile
with CRLF line ends, blanks around the equals signs and a quoted value, an archive of stored
members whose second member runs over from HAND.AR1 into HAND.AR2, a member with CRC 0 and a plain
file. Usage: make_hand_set.py OUTDIR
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from entry_crc import entry_crc  # noqa: E402


def member(name, content, destination, continued=0, crc=None):
    header = bytearray(346)
    header[0:4] = b"mfen"
    struct.pack_into("<HHi", header, 4, 1, 346, 1000000000)
    header[16:16 + len(name)] = name.encode()
    crc = entry_crc(content) if crc is None else crc
    struct.pack_into("<IIII", header, 276, len(content), len(content), crc, 0)
    struct.pack_into("<IIhHH", header, 292, 2, 0, destination, 0x20, continued)
    return bytes(header) + content


def main():
    out = sys.argv[1]
    disk1, disk2 = os.path.join(out, "DISK01"), os.path.join(out, "DISK02")
    os.makedirs(disk1)
    os.makedirs(disk2)
    first = bytes(range(256)) * 4
    second = b"Hand-made archive member that runs over the cut.\r\n" * 40
    third = b"no CRC here"
    stream = (member("FIRST.BIN", first, 0) + member("SECOND.TXT", second, 1, continued=1) +
              member("THIRD.TXT", third, 1, crc=0))
    cut = len(member("FIRST.BIN", first, 0)) + 346 + 700
    with open(os.path.join(disk1, "HAND.AR1"), "wb") as f:
        f.write(b"mflh" + b"\x01\x02\x03\x04" + stream[:cut])
    with open(os.path.join(disk2, "HAND.AR2"), "wb") as f:
        f.write(b"mflh\0\0\0\0" + stream[cut:])
    readme = b"Read me first.\r\n"
    with open(os.path.join(disk2, "README.TXT"), "wb") as f:
        f.write(readme)
    total = len(first) + len(second) + len(third)
    profile = [
        "; written by hand",
        "[Destinations]",
        "0 = \\HAND|-1|",
        "1 = DOCS|0|",
        "[diskettes]",
        "1 = \"Hand Disk 1\"|",
        "2=Hand Disk 2|",
        "[groups]",
        "Main=Main files|The program|1|1|1",
        "[targets]",
        "first.bin=0|-1|0|First|||",
        "[Main]",
        "HAND.AR1=%d|1|3|-1|0|" % total,
        "README.TXT = %d|0|1|2|1|" % len(readme),
    ]
    with open(os.path.join(disk1, "SETUP.INI"), "wb") as f:
        f.write(("\r\n".join(profile) + "\r\n").encode())


main()
