#!/usr/bin/env python3
"""Prints what openpyxl reads from an XLSX workbook, one tab-separated line each:

  cell  REF  KIND  VALUE  FORMAT  ALIGN    KIND s text, n number, f formula, e empty, o other;
                                           VALUE and FORMAT as hex of their UTF-8 bytes
                                           (a number as Python's repr); ALIGN or "-"
  width MIN  MAX   WIDTH                   a column range and its width
  bold  REF                                a cell in a bold font
  freeze REF                               the top left cell of the scrolling pane
  filter RANGE                             the autofilter's range
  title VALUE                              the workbook's title, as hex of its UTF-8
  sheets COUNT                             the number of sheets of the workbook
  repeat ROWS                              the rows printed on every page ("$3:$3")
  page ORIENTATION PAPER WIDE HIGH         its print setup: fitted WIDE pages across and
                                           HIGH down (0: as many as needed)
  header TEXT, footer TEXT                 the page header and footer, as hex of their UTF-8

Only the cells the file holds are printed, in row and column order, for the
sheet whose index (from 0) follows the path, the first when none does.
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


def look_lines(book, sheet):
    for key in sorted(sheet._cells):
        if sheet._cells[key].font.b:
            yield "\t".join(["bold", sheet._cells[key].coordinate])
    if sheet.freeze_panes:
        yield "\t".join(["freeze", sheet.freeze_panes])
    if sheet.auto_filter.ref:
        yield "\t".join(["filter", sheet.auto_filter.ref])
    if book.properties.title:
        yield "\t".join(["title", hex_of(book.properties.title)])
    yield "\t".join(["sheets", str(len(book.worksheets))])
    if sheet.print_title_rows:
        yield "\t".join(["repeat", sheet.print_title_rows])
    setup = sheet.page_setup
    if sheet.sheet_properties.pageSetUpPr and sheet.sheet_properties.pageSetUpPr.fitToPage:
        wide = 1 if setup.fitToWidth is None else setup.fitToWidth
        high = 1 if setup.fitToHeight is None else setup.fitToHeight
        yield "\t".join(["page", str(setup.orientation), str(setup.paperSize), str(wide), str(high)])
    if sheet.oddHeader.center.text:
        yield "\t".join(["header", hex_of(sheet.oddHeader.center.text)])
    if sheet.oddFooter.center.text:
        yield "\t".join(["footer", hex_of(sheet.oddFooter.center.text)])


def main(path, index="0"):
    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[int(index)]
    for key in sorted(sheet._cells):
        print(cell_line(sheet._cells[key]))
    for dimension in sheet.column_dimensions.values():
        if dimension.customWidth:
            print("\t".join(["width", str(dimension.min), str(dimension.max), repr(dimension.width)]))
    for line in look_lines(book, sheet):
        print(line)


if __name__ == "__main__":
    main(*sys.argv[1:3])
