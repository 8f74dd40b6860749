#!/usr/bin/env python3
"""A copybook of every kind of number cpy2par writes, and records for it
made by an encoder of their own: zoned and packed digits from Python's
decimal, binary and IEEE floats from struct, IBM floats from exact
fractions, edited pictures as COBOL prints them, EBCDIC by Python's cp037.

Usage: make_records.py DIR [ascii] -> DIR/book.cpy, DIR/in.dat,
DIR/expected.csv (the CSV file's rows: the headings, then "%.15g" of each
value rounded once to a double) and DIR/cells.txt (each cell of the worksheet as "REF s TEXT" or
"REF n NUMBER", the number the shortest text of its double).
"""
import os
import random
import struct
import sys
from decimal import Decimal

sys.dont_write_bytecode = True  # no cache files in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from encoded_numbers import ibm_float, ibm_value, shown  # noqa: E402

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
    "   05 IEEE-SHORT   FLOAT-SHORT.",
    "   05 IEEE-LONG    FLOAT-LONG.",
    "   05 EDITED       PIC ZZ,ZZ9.99-.",
    "   05 EDITED-V     PIC -9(4)V99.",
    "   05 CURRENCY     PIC $$,$$9.99CR.",
]
# The same kinds as an ASCII system writes them, converted with --ascii
# --float=ieee: digits and signs in ASCII, IEEE floats.
ASCII_COPYBOOK = [
    "01 ASCII-REC.",
    "   05 REC-ID       PIC X(4).",
    "   05 AMOUNT       PIC 9(5)V99.",
    "   05 LEAD-SEP     PIC S9(3)V9 SIGN LEADING SEPARATE.",
    "   05 TRAIL-SEP    PIC S9(4) SIGN TRAILING SEPARATE.",
    "   05 PACKED-AMT   PIC S9(7)V99 COMP-3.",
    "   05 THOUSANDS    PIC 9(3)PPP.",
    "   05 IEEE-LONG    COMP-2.",
    "   05 EDITED       PIC ZZ,ZZ9.99-.",
    "   05 EDITED-V     PIC -9(4)V99.",
]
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


def pick(index, edges, low, high, rng):
    """The first records take the edge values, the others random ones."""
    return edges[index] if index < len(edges) else rng.randint(low, high)


def host_record(index, rng):
    """An EBCDIC record of COPYBOOK and its cells' values."""
    zoned_amt = pick(index, [0, -1, 9999999], -9999999, 9999999, rng)
    lead_sep = pick(index, [0, -9999, 1], -9999, 9999, rng)
    trail_sep = rng.randint(-9999, 9999)
    lead_zone = pick(index, [-1, 99999, 0], -99999, 99999, rng)
    packed_amt = pick(index, [-999999999, 0, 5], -999999999, 999999999, rng)
    bin_count = pick(index, [-2147483648, 2147483647, 0], -2**31, 2**31 - 1, rng)
    thousands = pick(index, [-999, 1, 0], -999, 999, rng)
    millionths = pick(index, [1234, -9999, 0], -9999, 9999, rng)
    hundreds = pick(index, [-99999, 12345, 0], -99999, 99999, rng)
    short = [1.0, -118.625, 0.0][index] if index < 3 else rng.uniform(-1e6, 1e6)
    long_ = rng.uniform(-1e12, 1e12) * 10 ** rng.randint(-40, 40)
    ieee_short = struct.unpack(">f", struct.pack(">f", rng.uniform(-1e30, 1e30)))[0]
    ieee = rng.uniform(-1e300, 1e300) if index % 2 else rng.uniform(-1, 1)
    grouped = pick(index, [-1234567, 0, 5], -9999999, 9999999, rng)
    implied = pick(index, [-999999, 0, 1], -999999, 999999, rng)
    currency = pick(index, [-999999, 0, 123456], -999999, 999999, rng)
    h4, h8 = ibm_float(short, 4), ibm_float(long_, 8)
    record = (zoned(zoned_amt, 7) + zoned(lead_sep, 4, "separate leading") + zoned(trail_sep, 4, "separate trailing") +
              zoned(lead_zone, 5, "leading") + packed(packed_amt, 9) + struct.pack(">i", bin_count) +
              zoned(thousands, 3) + packed(millionths, 4) + struct.pack(">i", hundreds) + h4 + h8 +
              struct.pack(">f", ieee_short) + struct.pack(">d", ieee) + ebcdic(edited_grouped(grouped)) +
              ebcdic(edited_implied(implied)) + ebcdic(edited_currency(currency)))
    cells = [Decimal(zoned_amt) / 100, Decimal(lead_sep) / 10, Decimal(trail_sep), Decimal(lead_zone),
             Decimal(packed_amt) / 100, Decimal(bin_count), Decimal(thousands) * 1000, Decimal(millionths) / 10**7,
             Decimal(hundreds) * 100, ibm_value(h4), ibm_value(h8), ieee_short, ieee, Decimal(grouped) / 100,
             Decimal(implied) / 100, Decimal(currency) / 100]
    return record, cells


def ascii_digits(value, digits, sign=None):
    """ASCII digits of the integer value, with a + or - before or after them."""
    text = str(abs(value)).rjust(digits, "0").encode("ascii")
    mark = b"-" if value < 0 else b"+"
    return mark + text if sign == "leading" else text + mark if sign == "trailing" else text


def ascii_record(index, rng):
    """A record of ASCII_COPYBOOK from an ASCII system and its cells' values."""
    amount = pick(index, [0, 9999999, 1], 0, 9999999, rng)
    lead_sep = pick(index, [-9999, 0, 9999], -9999, 9999, rng)
    trail_sep = rng.randint(-9999, 9999)
    packed_amt = rng.randint(-999999999, 999999999)
    thousands = pick(index, [999, 0], 0, 999, rng)
    ieee = rng.uniform(-1e300, 1e300) if index % 2 else rng.uniform(-1, 1)
    grouped = pick(index, [-1234567, 0, 5], -9999999, 9999999, rng)
    implied = pick(index, [-999999, 0, 1], -999999, 999999, rng)
    record = (ascii_digits(amount, 7) + ascii_digits(lead_sep, 4, "leading") + ascii_digits(trail_sep, 4, "trailing") +
              packed(packed_amt, 9) + ascii_digits(thousands, 3) + struct.pack(">d", ieee) +
              edited_grouped(grouped).encode("ascii") + edited_implied(implied).encode("ascii"))
    cells = [Decimal(amount) / 100, Decimal(lead_sep) / 10, Decimal(trail_sep), Decimal(packed_amt) / 100,
             Decimal(thousands) * 1000, ieee, Decimal(grouped) / 100, Decimal(implied) / 100]
    return record, cells


def main():
    out = sys.argv[1]
    ascii_system = len(sys.argv) > 2 and sys.argv[2] == "ascii"
    copybook = ASCII_COPYBOOK if ascii_system else COPYBOOK
    headings = [line.split()[1] for line in copybook[1:]]
    rng = random.Random(9)
    records, lines = [], []
    cells_text = ["%s1 s %s" % (COLUMNS[column], name) for column, name in enumerate(headings)]
    for index in range(30):
        rec_id = "R%03d" % index
        record, cells = (ascii_record if ascii_system else host_record)(index, rng)
        records.append((rec_id.encode("ascii") if ascii_system else ebcdic(rec_id)) + record)
        lines.append(rec_id + "," + ",".join(shown(c) for c in cells))
        row = index + 2
        cells_text.append("A%d s %s" % (row, rec_id))
        cells_text += ["%s%d n %r" % (COLUMNS[column + 1], row, float(c)) for column, c in enumerate(cells)]
    with open(out + "/book.cpy", "w") as book:
        book.write("".join("       " + line + "\n" for line in copybook))
    with open(out + "/in.dat", "wb") as data:
        data.write(b"".join(records))
    with open(out + "/expected.csv", "w", newline="") as csv:
        csv.write(",".join(headings) + "\n" + "".join(line + "\n" for line in lines))
    with open(out + "/cells.txt", "w") as text:
        text.write("".join(line + "\n" for line in cells_text))


main()
