#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/ from the lh5 test fixtures and
small archives built here byte by byte (header layout as the reader expects it)."""
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests"))
from entry_crc import entry_crc  # noqa: E402
LH5 = os.path.join(HERE, "..", "tests", "unit", "archive", "fixtures", "lh5")
EXPECTED = dict((line.split()[0], int(line.split()[1]))
                for line in open(os.path.join(LH5, "expected.txt")))


def lh5(name):
    return open(os.path.join(LH5, name + ".lh5"), "rb").read()


def member(name, method, stored, content, continued=0, destination=0):
    header = b"mfen" + struct.pack("<HHiI", 1, 346, 946684800, 0)
    header += name.encode().ljust(260, b"\0")
    header += struct.pack("<IIIIII", len(content), len(stored), entry_crc(content), 0, method, 0)
    header += struct.pack("<hHH", destination, 0x20, continued) + b"\0" * 40
    assert len(header) == 346
    return header + stored


def put(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


for name in ("one-byte", "size-8193", "chunk-cross", "runs", "text"):
    put("lzh_decoder", name, EXPECTED[name].to_bytes(3, "little") + lh5(name))

text = b"".join(b"line %d of the sample\n" % i for i in range(300))
# lzh_encoder: a byte for the parse (low bit) and the piece size, then the bytes to encode.
put("lzh_encoder", "text", b"\x0a" + text)
put("lzh_encoder", "text-optimal", b"\x0b" + text)
put("lzh_encoder", "text-in-bytes", b"\x01" + text[:2000])
put("lzh_encoder", "runs", b"\x04" + b"".join(bytes([65 + n % 2]) * n for n in range(1, 300)))
# The optimal parse of one byte: a chunk without matches leaves no position counted.
put("lzh_encoder", "no-match-chunk", b"\x07\xbd")
put("lzh_encoder", "noise", b"\x07" + bytes((i * 2654435761 >> 13) & 0xFF for i in range(9000)))
def raw_deflate(data, level):
    c = zlib.compressobj(level, zlib.DEFLATED, -15)
    return c.compress(data) + c.flush()


# deflate_decoder: a byte for the read size, the buffer and the trailer (bit 4), then the data.
runs = b"".join(bytes([65 + n % 3]) * n for n in range(1, 400))
put("deflate_decoder", "text-level-1", b"\x00" + raw_deflate(text, 1))
put("deflate_decoder", "text-level-9-in-pieces", b"\x06" + raw_deflate(text, 9))
put("deflate_decoder", "runs-small-buffer", b"\x04" + raw_deflate(runs, 6))
put("deflate_decoder", "stored", b"\x01" + raw_deflate(text[:3000], 0))
put("deflate_decoder", "fixed-codes", b"\x00" + raw_deflate(b"abcabcabc", 6))
put("deflate_decoder", "text-with-adler", b"\x10" + zlib.compress(text, 6)[2:])

lzh_content = b"Q"
archive = (b"mflh\0\0\0\0" + member("A.TXT", 2, b"stored bytes", b"stored bytes") +
           member("B.TXT", 4, zlib.compress(text), text) +
           member("C.TXT", 3, lh5("one-byte"), lzh_content) +
           member("SKIP.BIN", 2, b"skipped", b"skipped", destination=-1))
put("archive_reader", "single-part", archive)
big = member("SPAN.TXT", 4, zlib.compress(text, 0), text, continued=1)
stream = big + member("AFTER.TXT", 2, b"after", b"after")
cut1, cut2 = 346 + 10, 346 + 3000
put("archive_reader", "three-parts",
    b"mflh\0\0\0\0" + stream[:cut1] + b"|PART|mflh\0\0\0\0" + stream[cut1:cut2] +
    b"|PART|mflh\0\0\0\0" + stream[cut2:])
put("archive_reader", "header-only", b"mflh\0\0\0\0")
