#!/usr/bin/env python3
"""Prints, for each sheet of a large XLSX workbook, one tab-separated line:

  sheet INDEX ROWS FIRST LAST CELLS SUM HEADING FROZEN FILTER

ROWS the number of rows, FIRST and LAST the first and last row numbers,
CELLS the number of cells, SUM the sum of the number cells' values, HEADING
the texts of the first row joined by "|", FROZEN the top left cell of the
scrolling pane and FILTER the autofilter's range ("-" when none). Exits 1
when the rows of a sheet are not numbered one after the other. Reads the
sheets' XML as it comes out of the ZIP, without holding a sheet in memory:
openpyxl takes minutes for a million rows.
"""
import re
import sys
import zipfile

ROW = re.compile(rb'<row r="(\d+)"')
CELL = re.compile(rb"<c r=")
VALUE = re.compile(rb"<v>([^<]*)</v>")
TEXT = re.compile(rb"<t[^>]*>([^<]*)</t>")
PANE = re.compile(rb'<pane [^>]*topLeftCell="([A-Z]+\d+)"')
FILTER = re.compile(rb'<autoFilter ref="([^"]+)"')
ROW_END = b"</row>"
CHUNK = 1 << 20


class SheetScan:
    def __init__(self, index):
        self.index, self.rows, self.first, self.last, self.cells, self.total = index, 0, None, None, 0, 0.0
        self.heading, self.frozen, self.filter = "-", "-", "-"

    def take(self, body):
        for match in ROW.finditer(body):
            number = int(match.group(1))
            if self.last is not None and number != self.last + 1:
                sys.exit("sheet %d: row %d follows row %d" % (self.index, number, self.last))
            if self.first is None:
                self.first = number
                row = body[match.start():body.find(ROW_END, match.start())]
                self.heading = "|".join(t.decode("utf-8") for t in TEXT.findall(row)) or "-"
            self.last = number
            self.rows += 1
        self.cells += len(CELL.findall(body))
        self.total += sum(float(v) for v in VALUE.findall(body))
        for pattern, name in ((PANE, "frozen"), (FILTER, "filter")):
            found = pattern.search(body)
            if found:
                setattr(self, name, found.group(1).decode("ascii"))

    def line(self):
        fields = [self.index, self.rows, self.first, self.last, self.cells, repr(self.total), self.heading,
                  self.frozen, self.filter]
        return "\t".join(["sheet"] + [str(field) for field in fields])


def scan(index, stream):
    sheet = SheetScan(index)
    tail = b""
    while True:
        chunk = stream.read(CHUNK)
        text = tail + chunk
        # Whole rows only; the rest waits for the next chunk.
        cut = text.rfind(ROW_END) + len(ROW_END) if chunk else len(text)
        if chunk and cut < len(ROW_END):
            cut = 0
        body, tail = text[:cut], text[cut:]
        sheet.take(body)
        if not chunk:
            return sheet.line()


def main(path):
    with zipfile.ZipFile(path) as book:
        names = [n for n in book.namelist() if re.fullmatch(r"xl/worksheets/sheet\d+\.xml", n)]
        names.sort(key=lambda n: int(re.search(r"\d+", n).group()))
        for index, name in enumerate(names):
            with book.open(name) as stream:
                print(scan(index, stream))


if __name__ == "__main__":
    main(sys.argv[1])
