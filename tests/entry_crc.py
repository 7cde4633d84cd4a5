"""The entry CRC of archive members, for the scripts that write archives byte by byte: the table
of the reflected CRC-32 (0xEDB88320), updated as crc = T[(crc ^ b) & 0xFF] ^ ((crc >> 6) &
0xFFFFFF), from 0, with no final inversion ("abc" gives 0x3E105F31)."""

_TABLE = []
for _i in range(256):
    _c = _i
    for _ in range(8):
        _c = (_c >> 1) ^ 0xEDB88320 if _c & 1 else _c >> 1
    _TABLE.append(_c)


def entry_crc(data):
    crc = 0
    for b in data:
        crc = _TABLE[(crc ^ b) & 0xFF] ^ ((crc >> 6) & 0x00FFFFFF)
    return crc
