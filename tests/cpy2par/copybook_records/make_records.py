#!/usr/bin/env python3
"""A copybook of every kind of number cpy2par writes, and records for it
made by an encoder of their own: zoned and packed digits from Python's
decimal, binary and IEEE floats from struct, IBM floats from exact
fractions, edited pictures as COBOL prints them, EBCDIC by Python's cp037.

Usage: make_records.py DIR -> DIR/book.cpy, DIR/in.dat, DIR/expected.csv
(the data rows of the CSV file: "%.15g" of each value rounded once to a
double) and DIR/cells.txt (each cell of the worksheet as "REF s TEXT" or
"REF n NUMBER", the number the shortest text of its double).
"""
import random
import struct
import sys
from decimal import Decimal
from fractions import Fraction

COPYBOOK = [
    "01 MIXED-REC.",
    "   05 REC-ID       PIC X(4).",
    "   05 ZONED-AMT    PIC S9(5)V99.",
    "   05 LEAD-SEP     PIC S9(3)V9 SIGN LEADING SEPARATE.",
    "   05 TRAIL-SEP    PIC S9(4) SIGN TRAILING SEPARATE.",
    "   05 LEAD-ZONE    PIC S9(5) SIGN LEADING.",
    "   05 PACKED-AMT   PIC S9(7)V99 COMP-3.",
    "   05 BIN-COUNT    PIC S9(9) COMP.",
    "   05 THOUSANDS    PIC S9(3)PPP.",
    "   05 MILLIONTHS   PIC SVPPP9(4) COMP-3.",
    "   05 HUNDREDS     PIC S9(5)PP COMP.",
    "   05 IBM-SHORT    COMP-1.",
    "   05 IBM-LONG     COMP-2.",
    "   05 IEEE-LONG    FLOAT-LONG.",
    "   05 EDITED       PIC ZZ,ZZ9.99-.",
    "   05 EDITED-V     PIC -9(4)V99.",
    "   05 CURRENCY     PIC $$,$$9.99CR.",
]
HEADINGS = [line.split()[1] for line in COPYBOOK[1:]]
COLUMNS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"


def ebcdic(text):
    return text.encode("cp037")


def zoned(value, digits, sign="trailing"):
    """Zoned digits of the integer value: the sign in the last digit's
    zone, or in the first one's, or a byte of its own before or after."""
    text = str(abs(value)).rjust(digits, "0")
    body = bytearray(0xF0 | int(d) for d in text)
    zone = 0xD0 if value < 0 else 0xC0
    if sign == "trailing":
        body[-1] = zone | (body[-1] & 0x0F)
    elif sign == "leading":
        body[0] = zone | (body[0] & 0x0F)
    else:
        sign_byte = ebcdic("-" if value < 0 else "+")
        return sign_byte + bytes(body) if sign == "separate leading" else bytes(body) + sign_byte
    return bytes(body)


def packed(value, digits):
    text = str(abs(value)).rjust(digits, "0")
    if len(text) % 2 == 0:
        text = "0" + text
    nibbles = text + ("d" if value < 0 else "c")
    return bytes.fromhex(nibbles)


def ibm_float(value, length):
    """The IBM hexadecimal float of value, its fraction truncated."""
    fraction_bits = 8 * length - 8
    if value == 0:
        return bytes(length)
    sign = 0x80 if value < 0 else 0
    magnitude = abs(Fraction(value))
    exponent = 0
    while magnitude >= 1:
        magnitude /= 16
        exponent += 1
    while magnitude < Fraction(1, 16):
        magnitude *= 16
        exponent -= 1
    fraction = int(magnitude * (1 << fraction_bits))
    return bytes([sign | (exponent + 64)]) + fraction.to_bytes(length - 1, "big")


def ibm_value(data):
    fraction_bits = 8 * len(data) - 8
    value = Fraction(int.from_bytes(data[1:], "big"), 1 << fraction_bits) * Fraction(16) ** ((data[0] & 0x7F) - 64)
    return -value if data[0] & 0x80 else value


assert ibm_float(1.0, 4).hex() == "41100000"
assert ibm_float(-118.625, 4).hex() == "c276a000"


def edited_grouped(cents):
    """ZZ,ZZ9.99- as COBOL prints it: commas left of the first significant digit are blanks."""
    text = "{:,.2f}".format(Decimal(abs(cents)) / 100).rjust(9)
    return text + ("-" if cents < 0 else " ")


def edited_implied(cents):
    """-9(4)V99: a fixed sign, a blank when positive, and six digits."""
    return ("-" if cents < 0 else " ") + str(abs(cents)).rjust(6, "0")


def edited_currency(cents):
    """$$,$$9.99CR: the dollar sign floats to the first significant digit."""
    text = ("$" + "{:,.2f}".format(Decimal(abs(cents)) / 100)).rjust(9)
    return text + ("CR" if cents < 0 else "  ")


def shown(value):
    number = float(value)
    return "0" if number == 0 else "%.15g" % number


def main():
    out = sys.argv[1]
    rng = random.Random(9)
    records, lines = [], []
    cells_text = ["%s1 s %s" % (COLUMNS[column], name) for column, name in enumerate(HEADINGS)]
    for index in range(30):
        edge = index < 3
        zoned_amt = [0, -1, 9999999][index] if edge else rng.randint(-9999999, 9999999)
        lead_sep = [0, -9999, 1][index] if edge else rng.randint(-9999, 9999)
        trail_sep = rng.randint(-9999, 9999)
        lead_zone = [-1, 99999, 0][index] if edge else rng.randint(-99999, 99999)
        packed_amt = [-999999999, 0, 5][index] if edge else rng.randint(-999999999, 999999999)
        bin_count = [-2147483648, 2147483647, 0][index] if edge else rng.randint(-2**31, 2**31 - 1)
        thousands = [-999, 1, 0][index] if edge else rng.randint(-999, 999)
        millionths = [1234, -9999, 0][index] if edge else rng.randint(-9999, 9999)
        hundreds = [-99999, 12345, 0][index] if edge else rng.randint(-99999, 99999)
        short = [1.0, -118.625, 0.0][index] if edge else rng.uniform(-1e6, 1e6)
        long_ = rng.uniform(-1e12, 1e12) * 10 ** rng.randint(-40, 40)
        ieee = rng.uniform(-1e300, 1e300) if index % 2 else rng.uniform(-1, 1)
        grouped = [-1234567, 0, 5][index] if edge else rng.randint(-9999999, 9999999)
        implied = [-999999, 0, 1][index] if edge else rng.randint(-999999, 999999)
        currency = [-999999, 0, 123456][index] if edge else rng.randint(-999999, 999999)
        h4, h8 = ibm_float(short, 4), ibm_float(long_, 8)
        rec_id = "R%03d" % index
        record = (ebcdic(rec_id) + zoned(zoned_amt, 7) + zoned(lead_sep, 4, "separate leading") +
                  zoned(trail_sep, 4, "separate trailing") + zoned(lead_zone, 5, "leading") + packed(packed_amt, 9) +
                  struct.pack(">i", bin_count) + zoned(thousands, 3) + packed(millionths, 4) +
                  struct.pack(">i", hundreds) + h4 + h8 + struct.pack(">d", ieee) + ebcdic(edited_grouped(grouped)) +
                  ebcdic(edited_implied(implied)) + ebcdic(edited_currency(currency)))
        records.append(record)
        cells = [Decimal(zoned_amt) / 100, Decimal(lead_sep) / 10, Decimal(trail_sep), Decimal(lead_zone),
                 Decimal(packed_amt) / 100, Decimal(bin_count), Decimal(thousands) * 1000,
                 Decimal(millionths) / 10**7, Decimal(hundreds) * 100, ibm_value(h4), ibm_value(h8), ieee,
                 Decimal(grouped) / 100, Decimal(implied) / 100, Decimal(currency) / 100]
        lines.append(rec_id + "," + ",".join(shown(c) for c in cells))
        row = index + 2
        cells_text.append("A%d s %s" % (row, rec_id))
        cells_text += ["%s%d n %r" % (COLUMNS[column + 1], row, float(c)) for column, c in enumerate(cells)]
    with open(out + "/book.cpy", "w") as book:
        book.write("".join("       " + line + "\n" for line in COPYBOOK))
    with open(out + "/in.dat", "wb") as data:
        data.write(b"".join(records))
    with open(out + "/expected.csv", "w", newline="") as csv:
        csv.write("".join(line + "\n" for line in lines))
    with open(out + "/cells.txt", "w") as text:
        text.write("".join(line + "\n" for line in cells_text))


main()
