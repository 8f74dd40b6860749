#!/usr/bin/env python3
"""The same records framed as files from other systems frame them, written
with Python's struct: little-endian descriptor words, lengths that leave
the word out, a header and a trailer of the file, bytes before and after
every record; and each file's unprocessed records as they came.

Usage: make_inputs.py DIR -> DIR/plain.dat (the records back to back) and,
for each framing NAME below, DIR/NAME.dat and DIR/NAME.ign.
"""
import struct
import sys


def zoned(value, count):
    digits = str(abs(value)).rjust(count, "0")
    zones = bytearray(0xF0 | int(d) for d in digits)
    zones[-1] = (0xD0 if value < 0 else 0xC0) | (zones[-1] & 0x0F)
    return bytes(zones)


def packed(value, count):
    digits = str(abs(value)).rjust(2 * count - 1, "0")
    nibbles = [int(d) for d in digits] + [0x0D if value < 0 else 0x0C]
    return bytes(nibbles[i] << 4 | nibbles[i + 1] for i in range(0, len(nibbles), 2))


def record(key, number, amount, count):
    """K 4, Z 4, P 3, B 2: the ruler "K   Z   P  B "."""
    return key.encode("ascii") + zoned(number, 4) + packed(amount, 3) + struct.pack(">h", count)


RECORDS = [
    record("AB01", 1234, 12345, 7),
    record("CD02", -56, -99999, -300),
    record("SK03", 9999, 1, 1),  # skipped: LINE2=0 "SK"
    record("EF04", 0, 0, 0),
    # bytes that read as a descriptor's in either byte order
    record("\x00\x0d\x00\x00", 10, 10, 13),
    record("GH06", 7777, -1, 32767),
]
SKIPPED = 2


def rdw(length, little, data_only):
    """The word before a record (or block) of length bytes."""
    counted = length if data_only else length + 4
    return struct.pack("<HH" if little else ">HH", counted, 0)


def extended_bdw(length, little, data_only):
    counted = length if data_only else length + 4
    return struct.pack("<I" if little else ">I", 0x80000000 | counted)


def framed(records, little=False, data_only=False, before=b"", after=b""):
    """V records: each unit is before, descriptor, record, after."""
    return [before + rdw(len(r), little, data_only) + r + after for r in records]


def blocks(units, little=False, data_only=False):
    """VB: the units in blocks of three, the second block's word extended."""
    out = b""
    for n, start in enumerate(range(0, len(units), 3)):
        body = b"".join(units[start:start + 3])
        word = extended_bdw if n == 1 else rdw
        out += word(len(body), little, data_only) + body
    return out


def fixed(records, before=b"", after=b""):
    return [before + r + after for r in records]


HEADER = b"HDR1" + bytes(range(256))[:60] + b"\x00\x50\x00\x00" * 4  # 80 bytes that look like anything
TRAILER = b"\x00\x10\x00\x00TRAILER 2027-01-04!!"  # 24 bytes
BEFORE = b"\x00\x00\x00\x2a"
AFTER = b"\r\n"


def framings():
    """NAME: (units, file bytes); the units are the records as they came."""
    units = {}
    units["v"] = framed(RECORDS)
    units["v_le"] = framed(RECORDS, little=True)
    units["v_data"] = framed(RECORDS, data_only=True)
    units["v_le_data"] = framed(RECORDS, little=True, data_only=True)
    units["vb_le"] = framed(RECORDS, little=True)
    units["vb_data"] = framed(RECORDS, data_only=True)
    units["vb_around"] = framed(RECORDS, before=BEFORE, after=AFTER)
    units["f_header_trailer"] = fixed(RECORDS)
    units["f_around"] = fixed(RECORDS, before=BEFORE[:2], after=AFTER)
    units["v_everything"] = framed(RECORDS, little=True, before=BEFORE, after=b"\xff")
    files = {name: b"".join(u) for name, u in units.items()}
    files["vb_le"] = blocks(units["vb_le"], little=True)
    files["vb_data"] = blocks(units["vb_data"], data_only=True)
    files["vb_around"] = blocks(units["vb_around"])
    files["f_header_trailer"] = HEADER + files["f_header_trailer"] + TRAILER
    files["v_everything"] = HEADER[:16] + files["v_everything"] + TRAILER[:8]
    return {name: (units[name], files[name]) for name in units}


def main():
    folder = sys.argv[1]
    with open(folder + "/plain.dat", "wb") as out:
        out.write(b"".join(RECORDS))
    for name, (units, data) in framings().items():
        with open(folder + "/" + name + ".dat", "wb") as out:
            out.write(data)
        with open(folder + "/" + name + ".ign", "wb") as out:
            out.write(units[SKIPPED])


main()
