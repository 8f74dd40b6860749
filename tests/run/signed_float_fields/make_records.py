#!/usr/bin/env python3
"""Records of zoned numbers with separate and leading signs and of IBM and
IEEE floats, written by an encoder of their own (decimal digits, Python's
struct, IBM floats from exact fractions), and the CSV text their values
give: "%.15g" of the exact value, rounded once to a double.

Usage: make_records.py DIR  -> DIR/p.par, DIR/in.dat, DIR/expected.csv and
DIR/values.txt (the same cells, numbers as the shortest text of their double).
"""
import os
import random
import struct
import sys
from decimal import Decimal

sys.dont_write_bytecode = True  # no cache files in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from encoded_numbers import ibm_float, ibm_value, shown  # noqa: E402

RULER = "M2    T    Y1   H   H       I   I       "
FORMATS = ""


def zoned_digits(magnitude, count, ascii_digits):
    text = str(magnitude).rjust(count, "0")
    zone = 0x30 if ascii_digits else 0xF0
    return bytes(zone | int(d) for d in text)


def separate(value, count, leading, ascii_digits):
    digits = zoned_digits(abs(value), count, ascii_digits)
    if ascii_digits:
        sign = b"-" if value < 0 else b"+"
    else:
        sign = b"\x60" if value < 0 else b"\x4e"
    return sign + digits if leading else digits + sign


def leading_zone(value, count):
    digits = bytearray(zoned_digits(abs(value), count, False))
    digits[0] = (0xD0 if value < 0 else 0xC0) | (digits[0] & 0x0F)
    return bytes(digits)


def main():
    out = sys.argv[1]
    rng = random.Random(32)
    records, lines, values = [], [], []
    edge = [0, 1, -1, 99999, -99999, 12345, -678]
    for index in range(40):
        m = edge[index] if index < len(edge) else rng.randint(-99999, 99999)
        t = rng.randint(-9999, 9999)
        y = rng.randint(-99999, 99999)
        short = rng.choice([1.0, -118.625, 0.1, 1e-70, 3.4e70]) if index < 5 else rng.uniform(-1e9, 1e9)
        long_ = rng.uniform(-1e12, 1e12) * 10 ** rng.randint(-60, 60)
        ieee_short = struct.unpack(">f", struct.pack(">f", rng.uniform(-1e6, 1e6)))[0]
        ieee_long = rng.uniform(-1e300, 1e300) if index % 3 else rng.uniform(-1, 1)
        h4, h8 = ibm_float(short, 4), ibm_float(long_, 8)
        record = (separate(m, 5, True, index % 2 == 1) + separate(t, 4, False, index % 3 == 1) +
                  leading_zone(y, 5) + h4 + h8 + struct.pack(">f", ieee_short) + struct.pack(">d", ieee_long))
        records.append(record)
        cells = [Decimal(m) / 100, Decimal(t), Decimal(y) / 10, ibm_value(h4), ibm_value(h8), ieee_short, ieee_long]
        lines.append(",".join(shown(c) for c in cells))
        values.append(",".join(repr(float(c)) for c in cells))
    # Bytes that are no number: a blank sign, a signed digit where the sign
    # byte belongs, a trailing zone sign in Y, an IEEE NaN and an infinity.
    bad = (b"\x40\xf1\xf2\xf3\xf4\xf5" + b"\xf1\xf2\xf3\xc4\x4e" + b"\xf1\xf2\xf3\xf4\xd5" + ibm_float(1.0, 4) +
           ibm_float(-118.625, 8) + struct.pack(">f", float("nan")) + struct.pack(">d", float("-inf")))
    records.append(bad)
    lines.append("X'40F1F2F3F4F5',X'F1F2F3C44E',X'F1F2F3F4D5',1,-118.625,X'7FC00000',X'FFF0000000000000'")
    values.append(lines[-1])
    with open(out + "/p.par", "w") as par:
        par.write(RULER + "\n")
    with open(out + "/in.dat", "wb") as data:
        data.write(b"".join(records))
    with open(out + "/expected.csv", "w", newline="") as csv:
        csv.write("".join(line + "\n" for line in lines))
    with open(out + "/values.txt", "w") as text:
        text.write("".join(line + "\n" for line in values))


main()
