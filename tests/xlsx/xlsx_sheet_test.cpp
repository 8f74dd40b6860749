// The XLSX sheet, read back with openpyxl: texts, numbers, number formats,
// alignments, formatted empty cells, column widths, the sheet's limits and
// failures that close() reports.
#include "xlsx/xlsx_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "platform/cp932.h"
#include "support/temp_dir.h"
#include "support/xlsx_contents.h"

namespace {

// Each test drives one sheet object directly: create(), then widths and titles where needed, then
// cells in row order, then close(), which puts the file in place. Only after that is the workbook
// read back and compared, cell by cell or column by column. Writers return 0 when they take a cell
// and -1 when they refuse it, and a refusal also makes the later close() fail. Row numbers count
// through the whole workbook from 0, so rows beyond one sheet are looked up on the next.
XlsxContents read_back(const std::string& path) {
  XlsxContents contents;
  std::string error;
  if (!read_xlsx(path, contents, error)) ADD_FAILURE() << error;
  return contents;
}

// The number is fixed at 0.0 and the format at General, because whole cells are compared and a
// text must not pick up a number format.
XlsxCell text_cell(const std::string& text, const std::string& alignment) {
  return XlsxCell{'s', text, 0.0, "General", alignment};
}

XlsxCell number_cell(double number, const std::string& format) { return XlsxCell{'n', "", number, format, "-"}; }

TEST(XlsxSheet, LabelsAreUnicodeTextAlignedByTheirPrefix) {
  REQUIRE_XLSX_READER();
  TempDir dir;
  XlsxSheet sheet;
  ASSERT_TRUE(sheet.create(dir.file("a.xlsx")));
  // Labels are handed over as CP932 bytes and must come back as Unicode, here with the full-width
  // space between the words kept.
  EXPECT_EQ(sheet.write_label(0, 0, cp932::from_utf8("売上　合計"), '\''), 0);
  EXPECT_EQ(sheet.write_label(0, 1, "\xB1\xB2\xB3", '^'), 0);  // half-width katakana
  // These are the first and last codes of the user-defined area. It has 10 lead bytes with 188
  // characters each, 1880 in all, so the last one maps to U+E000 + 1879 = U+E757.
  EXPECT_EQ(sheet.write_label(0, 2, "\xF0\x40\xF9\xFC", '"'), 0);  // user-defined area (gaiji)
  EXPECT_EQ(sheet.write_label(0, 3, "-", '\\'), 0);
  EXPECT_EQ(sheet.write_label(0, 4, "", '"'), 0);
  EXPECT_EQ(sheet.write_label(0, 5, "a\x01_x0041_", '\''), 0);
  ASSERT_TRUE(sheet.close());

  XlsxContents contents = read_back(dir.file("a.xlsx"));
  ASSERT_EQ(contents.cells.size(), 6u);
  EXPECT_EQ(contents.cells["A1"], text_cell("売上　合計", "left"));
  EXPECT_EQ(contents.cells["B1"], text_cell("ｱｲｳ", "center"));
  EXPECT_EQ(contents.cells["C1"], text_cell("\uE000\uE757", "right"));
  EXPECT_EQ(contents.cells["D1"], text_cell("-", "fill"));
  // An empty label is an empty cell that keeps its alignment.
  EXPECT_EQ(contents.cells["E1"], (XlsxCell{'e', "", 0.0, "General", "right"}));
  // openpyxl shows the escapes as written: the control character escaped,
  // the text that looked like an escape kept by escaping its underscore.
  EXPECT_EQ(contents.cells["F1"], text_cell("a_x0001__x005F_x0041_", "left"));
}

// The low digit of the format byte gives the decimals where the format has any: 0x82, 0x92 and
// 0xC2 show two, 0xB0 and 0xA0 none. The high digit picks the kind: 8 fixed, 9 scientific, A
// currency, B percent, C thousands with negatives in parentheses.
TEST(XlsxSheet, NumbersKeepTheirValueAndShowTheirFormat) {
  REQUIRE_XLSX_READER();
  TempDir dir;
  XlsxSheet sheet;
  ASSERT_TRUE(sheet.create(dir.file("a.xlsx")));
  EXPECT_EQ(sheet.write_integer(1, 0, 12, 0xFF), 0);
  EXPECT_EQ(sheet.write_number(1, 1, 123.45, 0x82), 0);
  EXPECT_EQ(sheet.write_number(1, 2, 0.25, 0xB0), 0);
  EXPECT_EQ(sheet.write_number(1, 3, -1234.5, 0xC2), 0);
  EXPECT_EQ(sheet.write_number(1, 4, 1.5e10, 0x92), 0);
  EXPECT_EQ(sheet.write_integer(1, 5, -7, 0xA0), 0);
  EXPECT_EQ(sheet.write_number(1, 6, 3.0, 0xF0), 0);
  // The value is below 2^53 = 9007199254740992, so a double holds it exactly. Writing it with 15
  // significant digits would lose the final 6.
  EXPECT_EQ(sheet.write_number(1, 7, 1234567890123456.0, 0xF1), 0);  // 16 digits come back whole
  EXPECT_EQ(sheet.write_integer(1, 8, -32767, 0x80), 0);
  ASSERT_TRUE(sheet.close());

  XlsxContents contents = read_back(dir.file("a.xlsx"));
  ASSERT_EQ(contents.cells.size(), 9u);
  EXPECT_EQ(contents.cells["A2"], number_cell(12, "General"));
  EXPECT_EQ(contents.cells["B2"], number_cell(123.45, "0.00"));
  EXPECT_EQ(contents.cells["C2"], number_cell(0.25, "0%"));
  EXPECT_EQ(contents.cells["D2"], number_cell(-1234.5, "#,##0.00;(#,##0.00)"));
  EXPECT_EQ(contents.cells["E2"], number_cell(1.5e10, "0.00E+00"));
  EXPECT_EQ(contents.cells["F2"], number_cell(-7, "\"¥\"#,##0;(\"¥\"#,##0)"));
  EXPECT_EQ(contents.cells["G2"], number_cell(3, "General"));
  EXPECT_EQ(contents.cells["H2"], number_cell(1234567890123456.0, "General"));
  EXPECT_EQ(contents.cells["I2"], number_cell(-32767, "0"));
}

// A blank has no value but is still written as a cell, so its number format survives; 0xB1 is
// percent with one decimal. The count of three shows that none of them was dropped.
TEST(XlsxSheet, ABlankCellKeepsItsNumberFormat) {
  REQUIRE_XLSX_READER();
  TempDir dir;
  XlsxSheet sheet;
  ASSERT_TRUE(sheet.create(dir.file("a.xlsx")));
  EXPECT_EQ(sheet.write_blank(0, 0, 0x82), 0);
  EXPECT_EQ(sheet.write_blank(0, 1, 0xB1), 0);
  EXPECT_EQ(sheet.write_blank(0, 2, 0xFF), 0);  // a blank of the default format is still a cell
  ASSERT_TRUE(sheet.close());

  XlsxContents contents = read_back(dir.file("a.xlsx"));
  ASSERT_EQ(contents.cells.size(), 3u);
  EXPECT_EQ(contents.cells["A1"], (XlsxCell{'e', "", 0.0, "0.00", "-"}));
  EXPECT_EQ(contents.cells["B1"], (XlsxCell{'e', "", 0.0, "0.0%", "-"}));
  EXPECT_EQ(contents.cells["C1"], (XlsxCell{'e', "", 0.0, "General", "-"}));
}

// The second argument of create() is the format that 0xFF cells take. 0xF1 asks for General by
// itself, so the sheet's format must not reach it.
TEST(XlsxSheet, DefaultFormatCellsShowTheGlobalFormat) {
  REQUIRE_XLSX_READER();
  TempDir dir;
  XlsxSheet sheet;
  ASSERT_TRUE(sheet.create(dir.file("a.xlsx"), 0x02));  // fixed, 2 decimals
  EXPECT_EQ(sheet.write_number(0, 0, 1.5, 0xFF), 0);
  EXPECT_EQ(sheet.write_number(0, 1, 1.5, 0xF1), 0);
  ASSERT_TRUE(sheet.close());

  XlsxContents contents = read_back(dir.file("a.xlsx"));
  EXPECT_EQ(contents.cells["A1"].numberFormat, "0.00");
  EXPECT_EQ(contents.cells["B1"].numberFormat, "General");
}

// A worksheet cell has no number for infinity or NaN, so the formula =NA() takes its place. The
// write still counts as a success, and the cell keeps the number format it was given.
TEST(XlsxSheet, ANumberThatIsNotFiniteIsNotAvailable) {
  REQUIRE_XLSX_READER();
  TempDir dir;
  XlsxSheet sheet;
  ASSERT_TRUE(sheet.create(dir.file("a.xlsx")));
  EXPECT_EQ(sheet.write_number(0, 0, std::numeric_limits<double>::infinity(), 0x82), 0);
  EXPECT_EQ(sheet.write_number(0, 1, std::nan(""), 0xFF), 0);
  ASSERT_TRUE(sheet.close());

  XlsxContents contents = read_back(dir.file("a.xlsx"));
  EXPECT_EQ(contents.cells["A1"], (XlsxCell{'f', "=NA()", 0.0, "0.00", "-"}));
  EXPECT_EQ(contents.cells["B1"], (XlsxCell{'f', "=NA()", 0.0, "General", "-"}));
}

TEST(XlsxSheet, ColumnsTakeTheirWidthsAndTheRestTheDefault) {
  REQUIRE_XLSX_READER();
  TempDir dir;
  // The braces set all widths to zero, and a zero means that no width was given. Columns 1, 3 and
  // 254 are left that way and must show the default of 10.
  ColumnWidths widths{};
  widths[0] = 12;
  widths[2] = 5;
  // Column 255 is the last one a sheet accepts, so this checks the upper end of the table.
  widths[255] = 240;
  XlsxSheet sheet;
  ASSERT_TRUE(sheet.create(dir.file("a.xlsx")));
  ASSERT_TRUE(sheet.set_column_widths(widths));
  ASSERT_TRUE(sheet.close());

  XlsxContents contents = read_back(dir.file("a.xlsx"));
  // XLSX widths carry the cell padding: a width of w characters reads as w.71.
  auto shows = [](double width, double characters) { return width >= characters && width < characters + 1; };
  EXPECT_TRUE(shows(contents.widths[0], 12)) << contents.widths[0];
  EXPECT_TRUE(shows(contents.widths[1], 10)) << contents.widths[1];
  EXPECT_TRUE(shows(contents.widths[2], 5)) << contents.widths[2];
  EXPECT_TRUE(shows(contents.widths[3], 10)) << contents.widths[3];
  EXPECT_TRUE(shows(contents.widths[254], 10)) << contents.widths[254];
  EXPECT_TRUE(shows(contents.widths[255], 240)) << contents.widths[255];
}

TEST(XlsxSheet, ColumnsAreAsWideAsTheirWidestValueShows) {
  REQUIRE_XLSX_READER();
  TempDir dir;
  ColumnWidths widths{};
  widths[0] = 4;
  widths[3] = 30;
  XlsxSheet sheet;
  ASSERT_TRUE(sheet.create(dir.file("a.xlsx")));
  ASSERT_TRUE(sheet.set_column_widths(widths));
  // Rows written between begin_titles() and end_titles() are title rows and appear bold. Bold
  // letters are wider, so the width has to be measured with that in mind.
  sheet.begin_titles(0);
  EXPECT_EQ(sheet.write_label(0, 1, "REC-TYPE", '^'), 0);  // bold capitals
  sheet.end_titles(0);
  EXPECT_EQ(sheet.write_number(1, 0, -1234567, 0xC0), 0);  // (1,234,567)
  EXPECT_EQ(sheet.write_label(1, 2, cp932::from_utf8("顧客名（カナ）"), '\''), 0);
  EXPECT_EQ(sheet.write_label(1, 3, "short", '\''), 0);  // the given width is wider
  // Widened like the others, 240 capitals would need far more than 255 characters, the widest a
  // column can be, so the expected width stops there.
  EXPECT_EQ(sheet.write_label(1, 4, std::string(240, 'M'), '\''), 0);
  EXPECT_EQ(sheet.write_number(1, 5, 46328, 0xF2), 0);  // 2026/11/02
  EXPECT_EQ(sheet.write_blank(1, 6, 0xC2), 0);          // an empty cell shows nothing
  EXPECT_EQ(sheet.write_number(2, 0, 5, 0xC0), 0);      // narrower values do not narrow it
  ASSERT_TRUE(sheet.close());

  XlsxContents contents = read_back(dir.file("a.xlsx"));
  auto shows = [](double width, double characters) { return width >= characters && width < characters + 1; };
  // Each value's width, widened by a fifth and a digit for a substitute
  // font: 11 to 15, bold 11.5 to 15, 14 to 18, a date 10 to 13.
  double expected[] = {15, 15, 18, 30, 255, 13, 10, 10};
  // The figures follow from width times 1.2 plus 1, rounded up: (1,234,567) is 11 wide, 11 * 1.2 +
  // 1 = 14.2, so 15. The given 4 in column 0 is too narrow and is replaced, while the given 30 in
  // column 3 stays. Column 6 holds only a blank and column 7 nothing, so both keep 10.
  for (size_t column = 0; column < std::size(expected); ++column)
    EXPECT_TRUE(shows(contents.widths[column], expected[column])) << column << ": " << contents.widths[column];
}

TEST(XlsxSheet, RowsPastTheLastRowOfASheetGoOnTheNextOneBelowTheTitleRows) {
  REQUIRE_XLSX_READER();
  TempDir dir;
  // Rows 0 and 1 come back on each sheet as the empty row and the heading, which leaves three rows
  // for data. Workbook row r goes to sheet (r - 2) / 3, at row 2 + (r - 2) % 3 counted from 0: row
  // 11 is on the fourth sheet in sheet row 3.
  XlsxSheet sheet(5);  // sheets of five rows: a heading row at row 2, three data rows each
  ASSERT_TRUE(sheet.create(dir.file("a.xlsx")));
  sheet.begin_titles(1);
  EXPECT_EQ(sheet.row_count(), 5);  // the TITLE rows stay on the first sheet
  EXPECT_EQ(sheet.write_label(1, 0, "Head", '^'), 0);
  EXPECT_EQ(sheet.write_number(1, 1, 12, 0x82), 0);
  sheet.end_titles(1);
  // Once the titles are complete the limit rises from one sheet to the whole workbook, because
  // further rows can go on to new sheets.
  EXPECT_EQ(sheet.row_count(), xlsx::kWorkbookRows);
  // Eleven rows at three to a sheet fill three sheets and put two on a fourth.
  for (int32_t row = 2; row <= 12; ++row) {
    EXPECT_EQ(sheet.write_number(row, 0, row, 0xC0), 0) << row;
    EXPECT_EQ(sheet.write_label(row, 1, "r" + std::to_string(row), '\''), 0) << row;
  }
  EXPECT_EQ(sheet.sheet_count(), 4);
  ASSERT_TRUE(sheet.close());
  EXPECT_EQ(sheet.sheet_count(), 4);  // still known once the workbook is written

  struct {
    int firstRow;  // the workbook row in sheet row 3
    int rows;      // data rows on the sheet
  } sheets[] = {{2, 3}, {5, 3}, {8, 3}, {11, 2}};
  std::vector<double> firstWidths;
  for (int index = 0; index < 4; ++index) {
    XlsxContents contents;
    XlsxLook look;
    std::string error;
    // The last argument selects the sheet, counted from 0. The contents and look are new for each
    // sheet, so nothing is carried over from the one before.
    ASSERT_TRUE(read_xlsx(dir.file("a.xlsx"), contents, error, &look, index)) << error;
    const auto& expected = sheets[index];
    // The two heading cells are repeated on each sheet, and each data row adds two more: 8 cells
    // on a full sheet and 6 on the last.
    ASSERT_EQ(contents.cells.size(), 2u + 2u * expected.rows) << index;
    EXPECT_EQ(contents.cells["A2"], text_cell("Head", "center")) << index;
    EXPECT_EQ(contents.cells["B2"], number_cell(12, "0.00")) << index;
    for (int row = 0; row < expected.rows; ++row) {
      std::string at = std::to_string(3 + row);
      int value = expected.firstRow + row;
      EXPECT_EQ(contents.cells["A" + at], number_cell(value, "#,##0;(#,##0)")) << index << at;
      EXPECT_EQ(contents.cells["B" + at], text_cell("r" + std::to_string(value), "left")) << index << at;
    }
    EXPECT_EQ(look.sheets, 4);
    EXPECT_EQ(look.boldCells, (std::set<std::string>{"A2", "B2"})) << index;
    EXPECT_EQ(look.frozenAt, "A3") << index;
    // The filter ends at the last row in use on its own sheet: A2:B5 on the full sheets and A2:B4
    // on the last.
    EXPECT_EQ(look.autofilter, "A2:B" + std::to_string(2 + expected.rows)) << index;
    EXPECT_EQ(look.repeatedRows, "$2:$2") << index;
    EXPECT_EQ(look.page, "landscape 9 1 0") << index;
    // The first sheet's widths become the measure for the others. The longer texts from "r10" on
    // appear only on later sheets, yet all sheets must have the same widths.
    if (index == 0) firstWidths.assign(contents.widths.begin(), contents.widths.end());
    EXPECT_EQ(std::vector<double>(contents.widths.begin(), contents.widths.end()), firstWidths) << index;
  }
}

TEST(XlsxSheet, TheRowsOfAFullSheetGoOnAtTheTopOfTheNextWithoutTitleRows) {
  REQUIRE_XLSX_READER();
  TempDir dir;
  XlsxSheet sheet;
  ASSERT_TRUE(sheet.create(dir.file("a.xlsx")));
  // Rows may be skipped: this writes row 8193 with nothing above it, and the next call jumps to
  // the last row of the sheet.
  EXPECT_EQ(sheet.write_integer(8192, 0, 2, 0xFF), 0);
  EXPECT_EQ(sheet.write_integer(xlsx::kRows - 1, 255, 3, 0xFF), 0);
  // A sheet holds kRows rows, 0 to kRows - 1. Row kRows is thus the first of the second sheet and,
  // with no titles to repeat, lands in A1; the row after it gives B2.
  EXPECT_EQ(sheet.write_integer(xlsx::kRows, 0, 4, 0xFF), 0);
  EXPECT_EQ(sheet.write_integer(xlsx::kRows + 1, 1, 5, 0xFF), 0);
  EXPECT_EQ(sheet.sheet_count(), 2);
  ASSERT_TRUE(sheet.close());

  XlsxContents first = read_back(dir.file("a.xlsx"));
  ASSERT_EQ(first.cells.size(), 2u);
  EXPECT_EQ(first.cells["A8193"].number, 2);
  EXPECT_EQ(first.cells["IV1048576"].number, 3);
  XlsxContents second;
  std::string error;
  // No look is wanted here, so null is passed in its place to reach the sheet number, where 1
  // means the second sheet.
  ASSERT_TRUE(read_xlsx(dir.file("a.xlsx"), second, error, nullptr, 1)) << error;
  ASSERT_EQ(second.cells.size(), 2u);
  EXPECT_EQ(second.cells["A1"].number, 4);
  EXPECT_EQ(second.cells["B2"].number, 5);
}

// The titles take all three rows. A further sheet would begin with the same three and have no row
// left for data, so no new sheet is started and the row limit stays at 3.
TEST(XlsxSheet, TitleRowsThatFillASheetLeaveNoRoomForMore) {
  TempDir dir;
  XlsxSheet sheet(3);
  ASSERT_TRUE(sheet.create(dir.file("a.xlsx")));
  sheet.begin_titles(0);
  for (int32_t row = 0; row < 3; ++row) EXPECT_EQ(sheet.write_label(row, 0, "t", '\''), 0);
  EXPECT_EQ(sheet.write_label(3, 0, "t", '\''), -1);  // a TITLE row past the first sheet
  sheet.end_titles(2);
  EXPECT_EQ(sheet.row_count(), 3);
  EXPECT_EQ(sheet.write_number(3, 0, 1, 0xFF), -1);
  EXPECT_EQ(sheet.sheet_count(), 1);
  // Each refused cell was already reported by -1; close() fails as well, so a caller that missed
  // the return value still learns that rows are lacking.
  EXPECT_FALSE(sheet.close());
}

TEST(XlsxSheet, RefusesCellsOutsideTheSheetOrAboveTheLastRow) {
  TempDir dir;
  XlsxSheet sheet;
  ASSERT_TRUE(sheet.create(dir.file("a.xlsx")));
  EXPECT_EQ(sheet.write_label(5, 0, "x", '\''), 0);
  EXPECT_EQ(sheet.write_label(5, 3, "x", '\''), 0);
  EXPECT_EQ(sheet.write_label(5, 1, "x", '\''), 0);  // the same row, in any order
  // Row 5 has been started, so row 4 can no longer be written: rows must not go backwards, while
  // the columns within a row may come in any order.
  EXPECT_EQ(sheet.write_label(4, 0, "x", '\''), -1);
  EXPECT_EQ(sheet.write_blank(-1, 0, 0x82), -1);
  EXPECT_EQ(sheet.write_number(6, -1, 1.0, 0x82), -1);
  // Columns run from 0 to 255, so 256 is the first one refused on the right, as -1 is on the left.
  EXPECT_EQ(sheet.write_number(6, 256, 1.0, 0x82), -1);
  EXPECT_FALSE(sheet.close());
}

TEST(XlsxSheet, TheFileIsWrittenOnlyByClose) {
  TempDir dir;
  {
    // The inner block ends the sheet's life without close(). The target must be absent both while
    // the sheet is open and after its destructor has run.
    XlsxSheet sheet;
    ASSERT_TRUE(sheet.create(dir.file("a.xlsx")));
    EXPECT_EQ(sheet.write_label(0, 0, "x", '\''), 0);
    EXPECT_FALSE(dir.exists("a.xlsx"));
  }
  EXPECT_FALSE(dir.exists("a.xlsx"));  // dropped, not written
}

TEST(XlsxSheet, AFileThatCannotBeWrittenFailsTheClose) {
  TempDir dir;
  // A directory now has the name of the output, so no file can take its place. The other name
  // fails differently, because its parent directory does not exist.
  ASSERT_EQ(std::system(("mkdir " + dir.file("taken.xlsx")).c_str()), 0);
  for (const char* name : {"missing/a.xlsx", "taken.xlsx"}) {
    XlsxSheet sheet;
    if (!sheet.create(dir.file(name))) continue;  // failing early is as good
    EXPECT_EQ(sheet.write_label(0, 0, "x", '\''), 0);
    EXPECT_FALSE(sheet.close()) << name;
    // A failed close() still ends the sheet: it is no longer open, and closing it again returns
    // false and does not try a second time.
    EXPECT_FALSE(sheet.is_open());
    EXPECT_FALSE(sheet.close());
  }
}

}  // namespace
