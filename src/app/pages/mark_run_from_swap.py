#!/usr/bin/env python3
"""Sets the PE flags that make Windows run an image from the swap file when it was started from
removable or network media (IMAGE_FILE_REMOVABLE_RUN_FROM_SWAP 0x0400 and
IMAGE_FILE_NET_RUN_FROM_SWAP 0x0800): setup.exe is started from diskette 1, which the user takes
out when asked for the next diskette. GNU ld has no option for them."""
import struct
import sys

FLAGS = 0x0400 | 0x0800


def main(path):
    with open(path, "r+b") as image:
        header = image.read(64)
        if header[:2] != b"MZ":
            sys.exit(f"{path}: not an MZ image")
        (pe_offset,) = struct.unpack_from("<I", header, 0x3C)
        image.seek(pe_offset)
        if image.read(4) != b"PE\0\0":
            sys.exit(f"{path}: no PE signature")
        characteristics_at = pe_offset + 4 + 18  # COFF header: Characteristics at offset 18
        image.seek(characteristics_at)
        (characteristics,) = struct.unpack("<H", image.read(2))
        image.seek(characteristics_at)
        image.write(struct.pack("<H", characteristics | FLAGS))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: mark_run_from_swap.py IMAGE")
    main(sys.argv[1])
