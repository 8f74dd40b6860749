// XLSX workbooks read back by a real reader (openpyxl, through
// tests/xlsx/read_xlsx.py) for tests.
#pragma once

#include <array>
#include <map>
#include <set>
#include <string>

struct XlsxCell {
  char kind = 'e';           // s text, n number, f formula, e empty, o other
  std::string text;          // s: the text (UTF-8); f: the formula
  double number = 0.0;       // n
  std::string numberFormat;  // the number format code
  std::string alignment;     // the horizontal alignment, "-" when none
  bool operator==(const XlsxCell&) const = default;
};

struct XlsxContents {
  std::map<std::string, XlsxCell> cells;  // by reference ("B3")
  std::array<double, 256> widths{};       // columns A..IV; 0 = no width of its own
  bool operator==(const XlsxContents&) const = default;
};

// How the sheet shows its headings, and the workbook's title.
struct XlsxLook {
  std::set<std::string> boldCells;  // by reference
  std::string frozenAt;             // the top left cell of the scrolling pane, "" when none
  std::string autofilter;           // its range ("B3:M5"), "" when none
  std::string title;                // the title property, UTF-8
  int sheets = 0;                   // the workbook's number of sheets
  std::string repeatedRows;         // printed on every page ("$3:$3"), "" when none
  std::string page;                 // "ORIENTATION PAPER WIDE HIGH" when fitted to pages, else ""
  std::string header;               // the centred page header and footer, UTF-8
  std::string footer;
  bool operator==(const XlsxLook&) const = default;
};

// A python3 that can import openpyxl, or "" when this machine has none.
const std::string& openpyxl_python();

// Reads sheet number sheet (from 0) of the workbook at path, and into look
// (when given) how it looks. False, with the reader's complaint in error,
// when it cannot.
bool read_xlsx(const std::string& path, XlsxContents& contents, std::string& error, XlsxLook* look = nullptr,
               int sheet = 0);

// Skips the test when no python3 with openpyxl is installed.
#define REQUIRE_XLSX_READER()                                                                              \
  do {                                                                                                     \
    if (openpyxl_python().empty())                                                                         \
      GTEST_SKIP() << "reading XLSX back needs python3 with openpyxl (Debian package python3-openpyxl)"; \
  } while (false)
