// The XLSX sheet, read back with openpyxl: texts, numbers, number formats,
// alignments, formatted empty cells, column widths, the sheet's limits and
// failures that close() reports.
#include "xlsx/xlsx_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/cp932.h"
#include "support/temp_dir.h"
#include "support/xlsx_contents.h"

namespace {

XlsxContents read_back(const std::string& path) {
  XlsxContents contents;
  std::string error;
  if (!read_xlsx(path, contents, error)) ADD_FAILURE() << error;
  return contents;
}

XlsxCell text_cell(const std::string& text, const std::string& alignment) {
  return XlsxCell{'s', text, 0.0, "General", alignment};
}

XlsxCell number_cell(double number, const std::string& format) { return XlsxCell{'n', "", number, format, "-"}; }

TEST(XlsxSheet, LabelsAreUnicodeTextAlignedByTheirPrefix) {
  REQUIRE_XLSX_READER();
  TempDir dir;
  XlsxSheet sheet;
  ASSERT_TRUE(sheet.create(dir.file("a.xlsx")));
  EXPECT_EQ(sheet.write_label(0, 0, cp932::from_utf8("売上　合計"), '\''), 0);
  EXPECT_EQ(sheet.write_label(0, 1, "\xB1\xB2\xB3", '^'), 0);  // half-width katakana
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
  ColumnWidths widths{};
  widths[0] = 12;
  widths[2] = 5;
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

TEST(XlsxSheet, RowsGoPastTheWorksheetLimitToTheLastXlsxRow) {
  REQUIRE_XLSX_READER();
  TempDir dir;
  XlsxSheet sheet;
  ASSERT_TRUE(sheet.create(dir.file("a.xlsx")));
  EXPECT_EQ(sheet.write_integer(8191, 0, 1, 0xFF), 0);
  EXPECT_EQ(sheet.write_integer(8192, 0, 2, 0xFF), 0);
  EXPECT_EQ(sheet.write_integer(xlsx::kRows - 1, 255, 3, 0xFF), 0);
  EXPECT_EQ(sheet.write_integer(xlsx::kRows, 0, 4, 0xFF), -1);
  EXPECT_FALSE(sheet.close());  // a refused cell makes the close fail

  XlsxContents contents = read_back(dir.file("a.xlsx"));
  ASSERT_EQ(contents.cells.size(), 3u);  // but what was written is there
  EXPECT_EQ(contents.cells["A8192"].number, 1);
  EXPECT_EQ(contents.cells["A8193"].number, 2);
  EXPECT_EQ(contents.cells["IV1048576"].number, 3);
}

TEST(XlsxSheet, RefusesCellsOutsideTheSheetOrAboveTheLastRow) {
  TempDir dir;
  XlsxSheet sheet;
  ASSERT_TRUE(sheet.create(dir.file("a.xlsx")));
  EXPECT_EQ(sheet.write_label(5, 0, "x", '\''), 0);
  EXPECT_EQ(sheet.write_label(5, 3, "x", '\''), 0);
  EXPECT_EQ(sheet.write_label(5, 1, "x", '\''), 0);  // the same row, in any order
  EXPECT_EQ(sheet.write_label(4, 0, "x", '\''), -1);
  EXPECT_EQ(sheet.write_blank(-1, 0, 0x82), -1);
  EXPECT_EQ(sheet.write_number(6, -1, 1.0, 0x82), -1);
  EXPECT_EQ(sheet.write_number(6, 256, 1.0, 0x82), -1);
  EXPECT_FALSE(sheet.close());
}

TEST(XlsxSheet, TheFileIsWrittenOnlyByClose) {
  TempDir dir;
  {
    XlsxSheet sheet;
    ASSERT_TRUE(sheet.create(dir.file("a.xlsx")));
    EXPECT_EQ(sheet.write_label(0, 0, "x", '\''), 0);
    EXPECT_FALSE(dir.exists("a.xlsx"));
  }
  EXPECT_FALSE(dir.exists("a.xlsx"));  // dropped, not written
}

TEST(XlsxSheet, AFileThatCannotBeWrittenFailsTheClose) {
  TempDir dir;
  ASSERT_EQ(std::system(("mkdir " + dir.file("taken.xlsx")).c_str()), 0);
  for (const char* name : {"missing/a.xlsx", "taken.xlsx"}) {
    XlsxSheet sheet;
    if (!sheet.create(dir.file(name))) continue;  // failing early is as good
    EXPECT_EQ(sheet.write_label(0, 0, "x", '\''), 0);
    EXPECT_FALSE(sheet.close()) << name;
    EXPECT_FALSE(sheet.is_open());
    EXPECT_FALSE(sheet.close());
  }
}

}  // namespace
