#!/usr/bin/env python3
"""Prints what openpyxl reads from an XLSX workbook, one tab-separated line each:

  cell  REF  KIND  VALUE  FORMAT  ALIGN    KIND s text, n number, f formula, e empty, o other;
                                           VALUE and FORMAT as hex of their UTF-8 bytes
                                           (a number as Python's repr); ALIGN or "-"
  width MIN  MAX   WIDTH                   a column range and its width

Only the cells the file holds are printed, in row and column order.
"""
import sys

import openpyxl


def hex_of(text):
    return text.encode("utf-8").hex()


def cell_line(cell):
    value = cell.value
    if value is None:
        kind, shown = "e", ""
    elif cell.data_type == "f":
        kind, shown = "f", hex_of(value)
    elif isinstance(value, str):
        kind, shown = "s", hex_of(value)
    elif isinstance(value, (int, float)) and not isinstance(value, bool):
        kind, shown = "n", hex_of(repr(float(value)))
    else:
        kind, shown = "o", hex_of(repr(value))
    align = cell.alignment.horizontal or "-"
    return "\t".join(["cell", cell.coordinate, kind, shown, hex_of(cell.number_format), align])


def main(path):
    sheet = openpyxl.load_workbook(path).worksheets[0]
    for key in sorted(sheet._cells):
        print(cell_line(sheet._cells[key]))
    for dimension in sheet.column_dimensions.values():
        if dimension.customWidth:
            print("\t".join(["width", str(dimension.min), str(dimension.max), repr(dimension.width)]))


if __name__ == "__main__":
    main(sys.argv[1])
