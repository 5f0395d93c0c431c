#!/usr/bin/env python3
"""Converts the month journals of a data folder (bk_MM_YY.dbf) into a
plain-text journal that ledger-cli and hledger read, for the side-by-side
timing in docs/performance.md.

    scripts/bench/to-ledger.py FOLDER YEAR OUT.journal [--months N]

Each transaction of the journals becomes one entry of two postings: the
debit account gets +SUM, the credit account -SUM. Accounts are written
"ACC:SUB" (blank sub-account: "ACC"), so the tools' account tree matches
the chart's summary rows. Deleted records are skipped, as the calculator
skips them. The records are read as raw bytes: the amount is an 8-byte
little-endian double inside a character field, which a DBF reader would
take for text.
"""

import argparse
import os
import struct
import sys

# Offsets inside the 88-byte transaction image (after the deletion flag).
DAY, DT, KT, SUM = 0, 1, 10, 23


def account(raw):
    text = raw.decode("cp866", "replace")
    acc, sub = text[:3].strip(), text[3:6].strip()
    return f"{acc}:{sub}" if sub else acc


def convert(path, year, month, out):
    with open(path, "rb") as f:
        data = f.read()
    count = struct.unpack_from("<I", data, 4)[0]
    header, length = struct.unpack_from("<HH", data, 8)
    written = 0
    lines = []
    for i in range(count):
        rec = header + i * length
        if data[rec] == 0x2A:  # '*': deleted
            continue
        body = rec + 1
        day = max(1, min(28, data[body + DAY] or 1))
        debit = account(data[body + DT:body + DT + 6])
        credit = account(data[body + KT:body + KT + 6])
        amount = struct.unpack_from("<d", data, body + SUM)[0]
        lines.append(
            f"{year:04d}/{month:02d}/{day:02d} *\n"
            f"    {debit}    {amount:.2f}\n"
            f"    {credit}    {-amount:.2f}\n\n")
        written += 1
        if len(lines) >= 10000:
            out.write("".join(lines))
            lines.clear()
    out.write("".join(lines))
    return written


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("year", type=int)
    parser.add_argument("output")
    parser.add_argument("--months", type=int, default=12)
    args = parser.parse_args()
    yy = args.year - 2000 if args.year >= 2000 else args.year - 1900
    total = 0
    with open(args.output, "w", encoding="utf-8") as out:
        for month in range(1, args.months + 1):
            path = os.path.join(args.folder, f"bk_{month:02d}_{yy:02d}.dbf")
            if not os.path.exists(path):
                continue
            total += convert(path, args.year, month, out)
    print(f"{total} transactions", file=sys.stderr)


if __name__ == "__main__":
    main()
