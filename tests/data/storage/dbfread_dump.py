#!/usr/bin/env python3
"""Prints a DBF file as dbfread sees it, for the interoperability test.

One line per record, live records first, then deleted ones:
  L|D <tab> FIELD=value ... <tab> raw:FIELD=hex ...
Values are dbfread's parsed values (str(), escaped); raw values are the field bytes.
"""
import sys

import dbfread


def escape(value):
    # Binary bytes in C fields must not break the line.
    return str(value).encode("unicode_escape").decode("ascii")


def dump(path):
    parsed = dbfread.DBF(path, encoding="latin-1", load=True)
    raw = dbfread.DBF(path, encoding="latin-1", load=True, raw=True)
    print("fields\t" + "\t".join(f"{f.name}:{f.type}:{f.length}:{f.decimal_count}" for f in parsed.fields))
    for kind, recs, raws in (("L", parsed.records, raw.records), ("D", parsed.deleted, raw.deleted)):
        for rec, rrec in zip(recs, raws):
            cols = [f"{k}={escape(v)}" for k, v in rec.items()]
            cols += [f"raw:{k}={v.hex()}" for k, v in rrec.items()]
            print(kind + "\t" + "\t".join(cols))


if __name__ == "__main__":
    dump(sys.argv[1])
