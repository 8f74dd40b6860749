#!/usr/bin/env python3
"""Writes fields.par and fields.dat: records of random fields that every
build has read the same way (text without zero codes, kanji of JIS X 0208,
zoned, packed and binary numbers and number texts that follow the reading
rules, at most six decimals and 15 digits), under eight layouts and header
items of every type. fields.wj2 and fields.csv beside them are what hoshizu
and wj2cat made of them before zoned and N fields were read by the rules;
the test compares every later build with them byte for byte.

    make_corpus.py DIR            fields.par and fields.dat into DIR
"""
import random
import sys

RECORD_LENGTH = 160
RECORDS = 160
PAGE = 8
rng = random.Random(2101)

# EBCDIC bytes whose JIS8 byte is not 0.
ZERO_CODES = {0x00, 0x04, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x14, 0x15, 0x17, 0x1A, 0x1B,
              0x20, 0x21, 0x22, 0x23, 0x24, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x30, 0x31,
              0x33, 0x34, 0x35, 0x36, 0x38, 0x39, 0x3A, 0x3B, 0x3E, 0x3F}
EBCDIC_TEXT = [b for b in range(256) if b not in ZERO_CODES]
EBCDIC_COMMON = list(range(0xC1, 0xCA)) + list(range(0xF0, 0xFA)) + list(range(0x81, 0x8A)) + [0x40] * 6


def jis_to_sjis(j1, j2):
    s1 = ((j1 - 0x21) >> 1) + 0x81
    if s1 > 0x9F:
        s1 += 0x40
    if j1 % 2 == 0:
        s2 = j2 + 0x7E
    else:
        s2 = j2 + 0x1F if j2 <= 0x5F else j2 + 0x20
    return bytes([s1, s2])


def kanji_pairs():
    pairs = []
    for h in range(0xA1, 0xFF):
        for l in range(0xA1, 0xFF):
            try:
                bytes([h, l]).decode("euc_jp")
                jis_to_sjis(h - 0x80, l - 0x80).decode("cp932")
            except UnicodeDecodeError:
                continue
            pairs.append(bytes([h, l]))
    return pairs


KANJI = kanji_pairs()


def text_e(length):
    pool = EBCDIC_COMMON if rng.random() < 0.6 else EBCDIC_TEXT
    used = rng.randint(0, length)
    return bytes(rng.choice(pool) for _ in range(used)) + b"\x40" * (length - used)


def text_j(length):
    out = b""
    while len(out) + 2 <= length:
        out += b"\x40\x40" if rng.random() < 0.15 else rng.choice(KANJI)
    return out + b"\x40" * (length - len(out))


def text_k(length):
    out = b""
    while len(out) < length:
        pick = rng.random()
        if pick < 0.4:
            out += bytes([rng.randint(0x20, 0x7E)])
        elif pick < 0.6:
            out += bytes([rng.randint(0xA1, 0xDF)])
        elif len(out) + 2 <= length:
            pair = rng.choice(KANJI)
            out += jis_to_sjis(pair[0] - 0x80, pair[1] - 0x80)
    return out


def number_text(length):
    """One number as the N reader takes it: a sign before or after, digits
    with at most one point, an exponent."""
    digits = "".join(rng.choice("0123456789") for _ in range(rng.randint(1, min(length, 15))))
    if rng.random() < 0.3 and len(digits) > 1:
        at = rng.randint(0, len(digits))
        digits = digits[:at] + "." + digits[at:]
    if rng.random() < 0.15:
        digits += rng.choice("eE") + rng.choice(["", "+", "-"]) + str(rng.randint(0, 20))
    sign = rng.choice(["", "", "-", "+"])
    return sign + digits if rng.random() < 0.8 else digits + (sign or "-")


def text_n(length):
    if rng.random() < 0.05:
        return b" " * length
    while True:
        text = number_text(length)
        if len(text) <= length:
            break
    pad = length - len(text)
    left = rng.randint(0, pad) if rng.random() < 0.3 else pad
    return (" " * left + text + " " * (pad - left)).encode("ascii")


def zoned(length):
    """Zoned digits (zone F, or 3 for ASCII digits), blanks or low-values
    before the first digit, a sign zone in the last byte."""
    if rng.random() < 0.04:
        return rng.choice([b"\x40", b"\x00"]) * length
    zone = 0x3 if rng.random() < 0.1 else 0xF
    filler = rng.randint(0, length - 1) if rng.random() < 0.3 else 0
    blank = 0x20 if zone == 0x3 else 0x40
    out = bytearray(rng.choice([blank, 0x00]) for _ in range(filler))
    for _ in range(length - filler - 1):
        out.append(zone << 4 | rng.randint(0, 9))
    last = rng.choice([zone] * 4 + [0xC, 0xD, 0xD, 0xA, 0xB, 0xE])
    out.append(last << 4 | rng.randint(0, 9))
    return bytes(out)


def packed(length):
    nibbles = [rng.randint(0, 9) for _ in range(2 * length - 1)]
    nibbles.append(rng.choice([0xC, 0xD, 0xF, 0xA, 0xB, 0xE]))
    return bytes(nibbles[i] << 4 | nibbles[i + 1] for i in range(0, 2 * length, 2))


def other(length):
    return bytes(rng.randint(0, 255) for _ in range(length))


MAKERS = {"E": text_e, "J": text_j, "K": text_k, "N": text_n, "Z": zoned, "P": packed, "S": other,
          "B": other, "U": other}
MOST_LENGTH = {"P": 8, "B": 6, "U": 6}  # 15 digits at most
NUMBER_FORMATS = " " * 5 + "FE\\%,+G"
TEXT_FORMATS = " LLCR"


def layout():
    """Random fields that tile the record: (letter, length, decimals, format)."""
    fields = []
    left = RECORD_LENGTH
    while left > 0:
        letter = rng.choice("EJKNZPSBU" + "ZPN" + "EJ")
        length = min(left, rng.randint(1, MOST_LENGTH.get(letter, 14)))
        decimals = None
        if letter in "NZPBU" and length >= 3 and rng.random() < 0.6:
            decimals = rng.randint(0, min(6, length - 2))  # what every build accepts
        formats = NUMBER_FORMATS if letter in "NZPBU" else TEXT_FORMATS
        fields.append((letter, length, decimals, rng.choice(formats) if letter != "S" else " "))
        left -= length
    return fields


def field_line(fields):
    line = ""
    for letter, length, decimals, _ in fields:
        cell = letter + (str(decimals) if decimals is not None else "")
        line += cell.ljust(length)
    return line


def format_line(fields):
    return "".join(fmt.ljust(length) for _, length, _, fmt in fields).rstrip()


def header_items(fields):
    """One HEAD1 item of every type over a field of that type in the main
    layout, so that it reads the bytes made for that type."""
    items = []
    offset = 0
    spans = {}
    for letter, length, _, _ in fields:
        spans.setdefault(letter, (offset, length))
        offset += length
    for letter in "EJKNZP":
        offset, length = spans[letter]
        decimals = "0123456"[rng.randint(0, 6)] if letter in "NZP" and rng.random() < 0.7 else ""
        fmt = rng.choice("FE\\%,G") if letter in "NZP" else rng.choice("LCR")
        items.append((offset, length, letter, decimals, fmt))
    return items


def main_layout():
    """A layout that holds a field of every type."""
    while True:
        fields = layout()
        if set("EJKNZP") <= {letter for letter, _, _, _ in fields}:
            return fields


def main():
    directory = sys.argv[1]
    layouts = [main_layout()] + [layout() for _ in range(PAGE - 1)]
    items = header_items(layouts[0])
    lines = [field_line(layouts[0]), format_line(layouts[0]), f"PAGE={PAGE}"]
    for offset, length, letter, decimals, fmt in items:
        lines.append(f"HEAD1=1 {offset} {length} {letter}{decimals} {fmt}")  # Z2: 2 decimals
    for line_number in range(2, PAGE + 1):
        lines += [f"LINE1={line_number} H", field_line(layouts[line_number - 1]),
                  format_line(layouts[line_number - 1])]
    with open(f"{directory}/fields.par", "wb") as out:
        out.write(("\n".join(lines) + "\n").encode("ascii"))
    records = bytearray()
    for index in range(RECORDS):
        for letter, length, _, _ in layouts[index % PAGE]:
            records += MAKERS[letter](length)
    with open(f"{directory}/fields.dat", "wb") as out:
        out.write(records)


if __name__ == "__main__":
    main()
