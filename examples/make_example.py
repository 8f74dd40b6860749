#!/usr/bin/env python3
"""Writes the bundled example: a mainframe sales extract and its parameter file.

sales.dat holds 300 fixed-length records of 80 bytes in 12 pages. Each page is
a header record (branch name in JEF kanji, date as 8 zoned digits), 23 detail records
and a trailer record:

  detail   0  2  record type "D1" (EBCDIC, not converted)
           2  6  customer code (EBCDIC)
           8 16  customer name in half-width katakana (EBCDIC)
          24 16  customer name in kanji (JEF)
          40  7  quantity (zoned decimal)
          47  6  amount in yen, 2 decimals (packed decimal)
          53  8  unit price, 2 decimals (ASCII digits)
          61  8  remark (Shift-JIS)
          69 11  filler
  header   0  2  "HD"; 10 20 branch name (JEF); 30 8 date YYYYMMDD (zoned)
  trailer  0  2  "TR"; 2 7 record count (zoned)

sales.par is written in Shift-JIS, as users of the program write it.
Run from anywhere: python3 examples/make_example.py
"""
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))

# EBCDIC codes of the characters the example uses (the program's table read
# backwards): digits, upper-case letters, a few signs, half-width katakana.
EBCDIC = {" ": 0x40, "-": 0x60, "/": 0x61, ".": 0x4B, "(": 0x4D, ")": 0x5D}
EBCDIC.update({str(d): 0xF0 + d for d in range(10)})
EBCDIC.update({c: 0xC1 + i for i, c in enumerate("ABCDEFGHI")})
EBCDIC.update({c: 0xD1 + i for i, c in enumerate("JKLMNOPQR")})
EBCDIC.update({c: 0xE2 + i for i, c in enumerate("STUVWXYZ")})
KATAKANA_CODES = list(range(0x41, 0x4A)) + list(range(0x51, 0x57)) + [0x58] + \
    list(range(0x81, 0x8B)) + list(range(0x8C, 0x9B)) + list(range(0x9D, 0xA0)) + \
    list(range(0xA2, 0xAB)) + list(range(0xAC, 0xB0)) + list(range(0xBA, 0xC0))
KATAKANA = "｡｢｣､･ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝﾞﾟ"
EBCDIC.update(dict(zip(KATAKANA, KATAKANA_CODES)))


def ebcdic(text, length):
    return bytes(EBCDIC[c] for c in text.ljust(length))[:length]


def jef(text, length):
    """JEF kanji are JIS X 0208 codes with the high bits set, as EUC-JP writes them."""
    data = text.encode("euc_jp")
    return (data + b"\x40\x40" * length)[:length]


def zoned(value, length):
    digits = str(abs(value)).rjust(length, "0")[-length:]
    data = bytearray(0xF0 + int(d) for d in digits)
    data[-1] = (0xD0 if value < 0 else 0xC0) | int(digits[-1])
    return bytes(data)


def packed(value, length):
    digits = str(abs(value)).rjust(2 * length - 1, "0")[-(2 * length - 1):]
    nibbles = [int(d) for d in digits] + [0xD if value < 0 else 0xC]
    return bytes(nibbles[i] << 4 | nibbles[i + 1] for i in range(0, len(nibbles), 2))


def sjis(text, length):
    data = text.encode("cp932")
    return (data + b" " * length)[:length]


BRANCHES = ["東京本店", "大阪支店", "名古屋支店", "札幌支店", "福岡支店", "仙台支店",
            "広島支店", "横浜支店", "神戸支店", "京都支店", "金沢支店", "那覇支店"]
CUSTOMERS = [("ﾔﾏﾀﾞｼｮｳﾃﾝ", "山田商店"), ("ｻﾄｳｻﾝｷﾞｮｳ", "佐藤産業"), ("ｽｽﾞｷﾌﾞｯｻﾝ", "鈴木物産"),
             ("ﾀｶﾊｼｼｮｳｼﾞ", "高橋商事"), ("ﾀﾅｶｺｳｷﾞｮｳ", "田中工業"), ("ﾜﾀﾅﾍﾞﾃﾞﾝｷ", "渡辺電機"),
             ("ｲﾄｳｾｲｻｸｼｮ", "伊藤製作所"), ("ﾅｶﾑﾗﾔｯｷｮｸ", "中村薬局"), ("ｺﾊﾞﾔｼﾉｳｴﾝ", "小林農園"),
             ("ｶﾄｳｹﾝｾﾂ", "加藤建設")]
REMARKS = ["", "特価", "返品", "", "至急", "", "見本", ""]


def detail(rng, number):
    kana, kanji = rng.choice(CUSTOMERS)
    quantity = rng.randint(1, 500) * (-1 if rng.random() < 0.05 else 1)
    price = rng.randint(100, 99999)              # in hundredths of a yen
    amount = quantity * price                    # in hundredths of a yen
    return (ebcdic("D1", 2) + ebcdic("C%05d" % number, 6) + ebcdic(kana, 16) + jef(kanji, 16)
            + zoned(quantity, 7) + packed(amount, 6) + ("%8d" % price).encode("ascii")
            + sjis(rng.choice(REMARKS), 8) + ebcdic("", 11))


def header(branch, page):
    return (ebcdic("HD", 2) + ebcdic("%02d" % page, 8) + jef(branch, 20)
            + ebcdic("202612%02d" % page, 8) + ebcdic("", 42))


def trailer(count):
    return ebcdic("TR", 2) + zoned(count, 7) + ebcdic("", 71)


def records():
    rng = random.Random(1220)
    number = 0
    for page, branch in enumerate(BRANCHES, start=1):
        yield header(branch, page)
        for _ in range(23):
            number += 1
            yield detail(rng, number)
        yield trailer(23)


PARAMETERS = """\
S E     E               J               Z      P2    N2      K       S          
  L     L               L               ,      ,     F       C
;
; 販売実績の抽出ファイル（80バイト固定長）を WJ2 に変換する
;
; 各ページの先頭は見出しレコード（HD）、最後は件数レコード（TR）
NEW PAGE=0 x"C8C4"
HEAD1=1 10 20 J
HEAD1=1 30 8 Z D
LINE1=1
LINE2=0 x"E3D9"
DIR=./
COL=A 14
COL=B 12
TITLE
K           K           K       K               K               K       K           K       K       
C           C           C       C               C               C       C           C       C       
支店        日付        顧客    顧客名（カナ）  顧客名          数量    金額        単価    備考    
"""


def main():
    for record in records():
        assert len(record) == 80, len(record)
    with open(os.path.join(HERE, "sales.dat"), "wb") as out:
        out.write(b"".join(records()))
    with open(os.path.join(HERE, "sales.par"), "wb") as out:
        out.write(PARAMETERS.encode("cp932"))


if __name__ == "__main__":
    main()
