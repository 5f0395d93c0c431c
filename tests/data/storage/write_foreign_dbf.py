#!/usr/bin/env python3
"""Writes a small dBASE III table the way other tools do, byte by byte.

Its quirks are ones the engine meets in the field: garbage in the
descriptors' address bytes (12-15), a logical field, lower-case data, a
deleted record, and the usual end mark.
"""
import struct
import sys

FIELDS = [  # name, type, length, decimals
    ("CODE", b"C", 6, 0),
    ("AMOUNT", b"N", 10, 2),
    ("DAY", b"D", 8, 0),
    ("OK", b"L", 1, 0),
]
RECORDS = [  # deletion flag, values as stored
    (b" ", [b"ab1   ", b"   1234.50", b"20240131", b"T"]),
    (b"*", [b"gone  ", b"      0.00", b"        ", b"F"]),
    (b" ", [b"\x8f\xe0\xa8   ", b"     -7.25", b"19991231", b"?"]),
]


def write(path):
    record_length = 1 + sum(f[2] for f in FIELDS)
    header_length = 32 * (len(FIELDS) + 1) + 1
    out = bytearray()
    out += struct.pack("<BBBBIHH20x", 0x03, 124, 2, 29, len(RECORDS), header_length, record_length)
    for name, ftype, length, dec in FIELDS:
        out += struct.pack("<11scIBB14x", name.encode().ljust(11, b"\0"), ftype, 0xDEADBEEF, length, dec)
    out += b"\r"
    for flag, values in RECORDS:
        out += flag + b"".join(values)
    out += b"\x1a"
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    write(sys.argv[1])
