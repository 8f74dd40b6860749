#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

The seeds are small, valid-looking inputs that lead each target into its
deeper paths; the fuzzer mutates from them. Run again after changing a seed
here; the written files are kept in the repository."""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def put(target, name, data):
    directory = os.path.join(HERE, "corpus", target)
    os.makedirs(directory, exist_ok=True)
    with open(os.path.join(directory, name), "wb") as f:
        f.write(data)


def sjis(text):
    return text.encode("cp932")


def parameter_seeds():
    with open(os.path.join(ROOT, "examples", "sales.par"), "rb") as f:
        put("parameter_reader", "sales.par", f.read())
    put("parameter_reader", "keywords.par", sjis(
        "E    Z  P  N  K   J   S  \n"
        "L    F  ,  %  C   R      \n"
        "; comment\n"
        "HEAD1=1 0 5 E L\nHEAD2=0 \"AB\" 5 4 Z F2\n"
        "LINE1=2 SKIP\nLINE1=3 5 H\nE  Z  \nL  F  \n"
        "LINE2=0 x\"C1C2\" SKIP\nNEW PAGE=0 x\"F1\"\nPAGE=60\n"
        "COL=A 10\nCOL=NONE\nLOCATE=+1 +2\nWRITE=A\nZERO=NONE\nSPACE=NONE\nDECIMAL=NONE\nDIR=/tmp\n"
        "TITLE\nK    K    \nL    C    \n見出し 金額\n"))
    put("parameter_reader", "crlf.par", b"E  Z2 P \r\nL  F  G \r\nPAGE=10\r\n\x1a")
    put("parameter_reader", "empty.par", b"")


def convert_seeds():
    # type selector (index into E J K N Z P S B U W R), decimals selector, field bytes
    put("convert", "zoned", bytes([4, 2]) + bytes.fromhex("F1F2D3"))
    put("convert", "packed", bytes([5, 2]) + bytes.fromhex("123D"))
    put("convert", "packed_long", bytes([5, 9]) + bytes.fromhex("99" * 160 + "9C"))
    put("convert", "jis_number", bytes([3, 1]) + b"  -12.5")
    put("convert", "jis_exponent", bytes([3, 0]) + b"1.5e+300")
    put("convert", "ebcdic", bytes([0, 16]) + bytes.fromhex("C1C2C340818283"))
    put("convert", "jef", bytes([1, 16]) + bytes.fromhex("A4A2B0A14040"))
    put("convert", "jef_odd", bytes([1, 16]) + bytes.fromhex("A4A2B0A14040") + b"\x40")
    put("convert", "jis8", bytes([2, 16]) + sjis("ｶﾅ漢字"))
    put("convert", "skip", bytes([6, 16]) + b"xyz")
    put("convert", "binary_signed", bytes([7, 2]) + bytes.fromhex("8000000000000000"))
    put("convert", "binary_unsigned", bytes([8, 0]) + bytes.fromhex("FFFFFFFF"))
    put("convert", "jis_edited", bytes([3, 2]) + b" 1,234,567.89CR")
    put("convert", "edited", bytes([10, 0]) + "  $1,234.50-".encode("cp037"))


def gaiji_seeds():
    table = b"A4B0 8140\na45 82a0\nB0A1 88\nFFFF 8145 extra\n"
    put("jef_kanji", "table", bytes([len(table)]) + table + bytes.fromhex("A4B0A405B0A1FFFF4040A4A2"))
    put("jef_kanji", "no_table", bytes([0]) + bytes.fromhex("A4A2B0A1A1FE"))
    bad = b"A4B0 8140\n\n"
    put("jef_kanji", "empty_line", bytes([len(bad)]) + bad + bytes.fromhex("A4B0"))


def record(kind, data):
    return struct.pack("<HH", kind, len(data)) + data


def worksheet(cells=b"", range_end=(3, 5)):
    return (record(0x0000, struct.pack("<H", 0x0601))
            + record(0x0006, struct.pack("<HHHH", 0, 0, *range_end))
            + record(0x0007, bytes(32))
            + record(0x0008, struct.pack("<HB", 0, 12))
            + cells
            + record(0x0001, b""))


def worksheet_seeds():
    cells = (record(0x000D, struct.pack("<BHHhB", 0xFF, 0, 0, 42, 0))
             + record(0x000E, struct.pack("<BHHdB", 0x82, 1, 0, 123.45, 0))
             + record(0x000F, struct.pack("<BHH", 0xFF, 2, 0) + b"'text\0\0")
             + record(0x000C, struct.pack("<BHHB", 0x82, 3, 0, 0)))
    put("read_range", "sheet.wj2", worksheet(cells))
    put("read_range", "empty_sheet.wj2", worksheet())
    put("read_range", "no_range.wj2", record(0x0000, b"\x01\x06") + record(0x0001, b""))
    put("read_range", "cut.wj2", worksheet(cells)[:-7])


def conversion_seeds():
    # parameter file 0: 25-byte records; HD header, NEW PAGE, skipped, LINE2 "A"
    ebcdic = bytes.fromhex
    plain = (b"ABC" + ebcdic("C1C2C3C4") + ebcdic("B0A1A4A2") + ebcdic("F1F2F3D4") + ebcdic("12345C")
             + b"  -7" + b"ss" + b"Z")
    header = ebcdic("C8C4") + plain[2:]
    new_page = ebcdic("D5D7") + plain[2:]
    skipped = ebcdic("E2D2") + plain[2:]
    line2 = b"?A" + plain[2:]
    put("conversion", "everything", bytes([0]) + header + plain + new_page + plain * 3 + skipped + line2 + plain[:10])
    # parameter file 1: 17-byte records with zeros and blanks
    zero = ebcdic("F0F0F0F0C0") + ebcdic("00000C") + b"   0" + ebcdic("404040") + b"  "
    value = ebcdic("F1F2F3F4D5") + ebcdic("12345D") + b"12.5" + ebcdic("C1C2C3") + b"AB"
    put("conversion", "suppressing", bytes([1]) + zero + value + zero)
    # parameter file 2: 139-byte records, long numbers and gaiji
    huge = ebcdic("99" * 39 + "9C") + ebcdic("F9" * 89 + "D9") + ebcdic("B0A1A405A4A24040") + ebcdic("C1")
    put("conversion", "long_fields", bytes([2]) + huge + huge)
    # parameter file 3: 30-byte records of binary fields, a LINE2 key FFFF
    edges = bytes.fromhex("8000" "FFFF" "7FFFFFFF" "80000001" "8000000000000000" "FFFFFFFFFFFFFFFF" "C1C2")
    keyed = bytes.fromhex("FFFF") + bytes.fromhex("FFFE") + bytes(26)
    put("conversion", "binary", bytes([3]) + edges + keyed + bytes(30))
    # the same records into XLSX workbooks (selector + 4)
    put("conversion", "everything_xlsx", bytes([4]) + header + plain + skipped + line2 + plain)
    put("conversion", "suppressing_xlsx", bytes([5]) + zero + value)
    # the framings of other systems (selector 0x80 + n; + 4 into XLSX): 13-byte records, SK skipped
    records = [k + ebcdic("F1F2F3C4") + ebcdic("12345C") + ebcdic("C1C2C3") for k in (b"AB1", b"SK2", b"CD3")]
    v = b"".join(b"\0" + struct.pack("<HH", len(r), 0) + r + b"\n" for r in records)
    put("conversion", "framed_v", bytes([0x80]) + b"HDR" + v + b"ZZ")
    body = b"".join(b"\0\0" + struct.pack("<HH", len(r) + 4, 0) + r for r in records)
    put("conversion", "framed_vb", bytes([0x81]) + struct.pack("<HH", len(body) + 4, 0) + body)
    fixed = b"".join(b"\0\1" + r + b"\r\n" for r in records)
    put("conversion", "framed_f_xlsx", bytes([0x86]) + b"HEAD!" + fixed + b"END")
    put("conversion", "framed_l", bytes([0x83]) + b"H\n#AB1 1.5\n##SK2 2.5\n##CD3 3.5\n#")


def intent_record(entries, end=True):
    fields = [b"hoshizu-intent 2", str(len(entries)).encode()]
    for existed, numbers, target, temporary in entries:
        fields.append(b"1" if existed else b"0")
        fields += [str(n).encode() for n in numbers]
        fields += [target, temporary]
    if end:
        fields.append(b"end")
    return b"".join(field + b"\0" for field in fields)


def intent_seeds():
    pair = [(True, (2049, 12, 2049, 40, 1200, 1704067200123456789, 2049, 41, 900, 1701388800000000000),
             b"out.wj2", b".out.wj2.hoshizu-tmp.77.00000000deadbeef"),
            (False, (2049, 13, 2049, 42, 23, 1704067200223456789, 0, 0, 0, 0),
             b"in.IGN", b".in.IGN.hoshizu-tmp.77.0123456789abcdef")]
    put("intent_record", "pair", intent_record(pair))
    put("intent_record", "cut", intent_record(pair, end=False)[:-9])
    put("intent_record", "path", intent_record([(True, tuple(range(1, 11)), b"../.bashrc", b"/tmp/x")]))
    put("intent_record", "earlier", b"hoshizu-intent 1\x002\x001\x00" + b"9\x009\x00/home/u/out.wj2\x00/tmp/t\x00")


def fixed_form(lines):
    return "".join("       " + line + "\n" for line in lines).encode("ascii")


def copybook_seeds():
    """A byte of options (1 free form, 2 ASCII, 4 IEEE floats, 8 RECFM=V), then the copybook."""
    with open(os.path.join(ROOT, "examples", "sales.cpy"), "rb") as f:
        put("copybook", "sales.cpy", b"\x00" + f.read())
    put("copybook", "numbers.cpy", b"\x00" + fixed_form([
        "01 R.", "05 A PIC X(3).", "05 B PIC S9(5)V99 COMP-3.", "05 C PIC 9(3)PPP.", "05 D PIC PPP9(3).",
        "05 E PIC ZZ,ZZ9.99-.", "05 F PIC $$,$$9.99CR.", "05 G COMP-1.", "05 H PIC S9(4) COMP.",
        "05 I PIC S9(3) SIGN LEADING SEPARATE."]))
    put("copybook", "free_odo.cpy", b"\x01" + b"01 R.\n  05 N PIC 9.\n  05 T OCCURS 0 TO 3 DEPENDING ON N PIC X(2).\n")
    put("copybook", "varying.cpy", b"\x08" + fixed_form([
        "01 R.", "05 N PIC 9.", "05 G OCCURS 2.", "10 A PIC N(2).", "10 B PIC -9(4)V99.",
        "05 T OCCURS 1 TO 2 DEPENDING ON N PIC 9(2)."]))
    put("copybook", "types.cpy", b"\x06" + fixed_form([
        "01 R.", "05 TYP PIC X.", "88 HEAD-REC VALUE 'H'.", "88 DATA-REC VALUE 'D'.", "05 BODY PIC X(6).",
        "05 HEAD-AREA REDEFINES BODY.", "10 HD PIC 9(6).", "05 DATA-AREA REDEFINES BODY.",
        "10 AMT PIC S9(5) COMP-3.", "10 Q PIC ZZ9."]))


def main():
    copybook_seeds()
    intent_seeds()
    conversion_seeds()
    parameter_seeds()
    convert_seeds()
    gaiji_seeds()
    worksheet_seeds()
    return 0


if __name__ == "__main__":
    sys.exit(main())
