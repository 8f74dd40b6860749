// WJ2 worksheets turned into XLSX workbooks: cells in sheet order, the look
// of the sheet, and refusals of malformed worksheets.
#include "xlsx/worksheet_migration.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/cp932.h"
#include "support/scratch_file.h"
#include "support/temp_dir.h"
#include "support/worksheet_bytes.h"
#include "support/xlsx_contents.h"
#include "wj2/records.h"
#include "wj2/worksheet_file.h"

namespace {

// Follows WJ2 records on their way into a workbook, first step by step and then from file to file.
// The small builders here make single records, wj2_sheet wraps them into a worksheet, and
// records_of splits it again for copy_cells and read_sheet_look. RecordingSink stands where a
// workbook would, so the order of the cells can be seen. The last tests run
// convert_worksheet_to_xlsx on real files and look at the workbook, or at its absence.
std::string place(uint8_t format, uint16_t column, uint16_t row) {
  return std::string(1, static_cast<char>(format)) + wj2_u16(column) + wj2_u16(row);
}

// The builders take the column before the row, as the record stores them, while the sink methods
// take the row first: integer(0, 2, 2) is A3.
std::string integer(uint16_t column, uint16_t row, int16_t value, uint8_t format = 0xFF) {
  return wj2_record(0x0D, place(format, column, row) + wj2_u16(static_cast<uint16_t>(value)) + std::string(1, '\0'));
}
std::string number(uint16_t column, uint16_t row, double value, uint8_t format) {
  std::string bytes(8, '\0');
  std::memcpy(bytes.data(), &value, 8);  // the test machines are little-endian, as the file is
  return wj2_record(0x0E, place(format, column, row) + bytes + std::string(1, '\0'));
}
std::string blank(uint16_t column, uint16_t row, uint8_t format) {
  return wj2_record(0x0C, place(format, column, row) + std::string(1, '\0'));
}
std::string column_width(uint16_t column, uint8_t width) {
  return wj2_record(0x08, wj2_u16(column) + std::string(1, static_cast<char>(width)));
}
// Only the global format at byte 4 and the global width at bytes 6 and 7 are set; the other bytes
// of the 32 stay zero.
std::string window(uint8_t globalFormat, uint16_t globalWidth) {
  std::string data(32, '\0');
  data[4] = static_cast<char>(globalFormat);
  // Two bytes replace two, so the data keeps its length.
  data.replace(6, 2, wj2_u16(globalWidth));
  return wj2_record(0x07, data);
}

// The places of the cells a sink was given, in order.
class RecordingSink : public CellSink {
 public:
  // Entries look like "B1 3". Numbers and blanks leave only their kind, and formats and prefixes
  // are dropped, so tests on this sink see place, order and the values of integers and labels.
  std::vector<std::string> cells;
  int write_blank(int32_t row, int16_t column, uint8_t) override { return add(row, column, "blank"); }
  int write_integer(int32_t row, int16_t column, int16_t value, uint8_t) override {
    return add(row, column, std::to_string(value));
  }
  int write_number(int32_t row, int16_t column, double, uint8_t) override { return add(row, column, "number"); }
  int write_label(int32_t row, int16_t column, std::string_view text, char) override {
    return add(row, column, std::string(text));
  }

 private:
  int add(int32_t row, int16_t column, const std::string& what) {
    cells.push_back(cell_address(static_cast<uint16_t>(column), static_cast<uint16_t>(row)) + " " + what);
    // Zero is the answer for an accepted cell, so this sink never stops a copy.
    return 0;
  }
};

// Reports unreadable input with its reason and also returns the result, so that a caller can stop
// with ASSERT_TRUE instead of going on with half the records.
bool records_of(const std::string& bytes, std::vector<WorksheetRecord>& records) {
  std::string error;
  bool read = read_records(bytes, records, error);
  EXPECT_TRUE(read) << error;
  return read;
}

// The records arrive as A1, A3, B1, B2, A2 and B2 again. Sorted by row and then column they give
// A1, B1, A2, B2, A3, and B2 holds 6 from the later record, not 4.
TEST(CopyCells, WritesTheCellsByRowThenColumnAndTheLastOfTwoForOnePlace) {
  // 1-2-3 itself saves its cells column by column.
  std::string middle = integer(0, 0, 1) + integer(0, 2, 2) + integer(1, 0, 3) + integer(1, 1, 4) + integer(0, 1, 5) +
                       integer(1, 1, 6) + wj2_record(0x10, std::string(20, '\0'));  // a formula
  std::vector<WorksheetRecord> records;
  ASSERT_TRUE(records_of(wj2_sheet(1, 2, middle), records));
  RecordingSink sink;
  MigrationCounts counts;
  std::string error;
  ASSERT_TRUE(copy_cells(records, sink, counts, error)) << error;
  EXPECT_EQ(sink.cells, (std::vector<std::string>{"A1 1", "B1 3", "A2 5", "B2 6", "A3 2"}));
  // Six cell records fill five places, and the count is of cells written. Only the formula counts
  // as another record; BOF, RANGE and EOF do not.
  EXPECT_EQ(counts.cells, 5u);
  EXPECT_EQ(counts.otherRecords, 1u);
}

TEST(CopyCells, AMalformedCellStopsTheCopyBeforeAnyCellIsWritten) {
  std::string bad = wj2_record(0x0F, place(0xFF, 0, 1) + "'abc" + std::string(1, '\0'));  // no extra zero byte
  std::vector<WorksheetRecord> records;
  ASSERT_TRUE(records_of(wj2_sheet(0, 1, integer(0, 0, 1) + bad), records));
  RecordingSink sink;
  MigrationCounts counts;
  std::string error;
  EXPECT_FALSE(copy_cells(records, sink, counts, error));
  // BOF takes 6 bytes, RANGE 12 and the sound integer 12, so the bad label starts at 30.
  EXPECT_NE(error.find("offset 30"), std::string::npos) << error;
  // The sound A1 comes before the bad label and is still not written: the cells have to be checked
  // before the first one goes to the sink.
  EXPECT_TRUE(sink.cells.empty());
}

TEST(ReadSheetLook, TakesColumnWidthsAndTheWindowDefaults) {
  std::vector<WorksheetRecord> records;
  ASSERT_TRUE(records_of(wj2_sheet(0, 0, window(0x02, 12) + column_width(0, 20) + column_width(255, 3)), records));
  SheetLook look;
  std::string error;
  ASSERT_TRUE(read_sheet_look(records, look, error)) << error;
  EXPECT_EQ(look.globalFormat, 0x02);
  EXPECT_EQ(look.defaultWidth, 12);
  EXPECT_EQ(look.widths[0], 20);
  // Zero marks a column without a width record of its own.
  EXPECT_EQ(look.widths[1], 0);
  EXPECT_EQ(look.widths[255], 3);
}

TEST(ReadSheetLook, RefusesAColumnWidthPastIVOrCutShort) {
  // Column 256 is one past IV, the last index of the widths. The second record has its column but
  // ends before the width byte.
  for (const std::string& record : {column_width(256, 3), wj2_record(0x08, wj2_u16(1))}) {
    std::vector<WorksheetRecord> records;
    ASSERT_TRUE(records_of(wj2_sheet(0, 0, record), records));
    SheetLook look;
    std::string error;
    EXPECT_FALSE(read_sheet_look(records, look, error));
    // The faulty record comes right after BOF and RANGE, 6 + 12 bytes into the file.
    EXPECT_NE(error.find("COLW1 at offset 18"), std::string::npos) << error;
  }
}

TEST(ConvertWorksheetToXlsx, GivesTheSameCellsFormatsAndWidths) {
  REQUIRE_XLSX_READER();
  TempDir dir;
  // The cells are given out of order and with each kind of prefix: ' comes out as left, ^ as
  // center and " as right. The empty label at A4 still leaves a cell, without a value but with its
  // alignment, and the blank at A2 keeps its number format.
  std::string middle = window(0x71, 12) + column_width(1, 20) + number(1, 1, 123.45, 0x82) +
                       wj2_label(1, 0, '^', cp932::from_utf8("金額")) + wj2_label(0, 0, '\'', "\xB6\xB2") +
                       blank(0, 1, 0xC2) + integer(0, 2, -5, 0xFF) + wj2_label(0, 3, '"', "");
  dir.write("in.wj2", wj2_sheet(1, 3, middle));
  MigrationCounts counts;
  std::string error;
  ASSERT_TRUE(convert_worksheet_to_xlsx(dir.file("in.wj2"), dir.file("out.xlsx"), counts, error)) << error;
  EXPECT_EQ(counts.cells, 6u);

  XlsxContents contents;
  ASSERT_TRUE(read_xlsx(dir.file("out.xlsx"), contents, error)) << error;
  ASSERT_EQ(contents.cells.size(), 6u);
  EXPECT_EQ(contents.cells["A1"], (XlsxCell{'s', "ｶｲ", 0.0, "General", "left"}));
  EXPECT_EQ(contents.cells["B1"], (XlsxCell{'s', "金額", 0.0, "General", "center"}));
  EXPECT_EQ(contents.cells["A2"], (XlsxCell{'e', "", 0.0, "#,##0.00;(#,##0.00)", "-"}));
  EXPECT_EQ(contents.cells["B2"], (XlsxCell{'n', "", 123.45, "0.00", "-"}));
  EXPECT_EQ(contents.cells["A3"], (XlsxCell{'n', "", -5, "General", "-"}));
  EXPECT_EQ(contents.cells["A4"], (XlsxCell{'e', "", 0.0, "General", "right"}));
  // The stored width may be up to one character more than the one asked for, so a range is
  // checked. Column A has no width record and falls back to the global 12, while B has its own 20.
  EXPECT_GE(contents.widths[0], 12);  // the global width
  EXPECT_LT(contents.widths[0], 13);
  EXPECT_GE(contents.widths[1], 20);
  EXPECT_LT(contents.widths[1], 21);
}

// The same cells sent to a worksheet and to a workbook.
void write_sample_cells(CellSink& sink) {
  // Results are not checked in here; a cell refused by one of the sinks shows up later in the
  // counts or in the comparison of the two workbooks.
  sink.write_label(0, 0, cp932::from_utf8("品名"), '\'');
  sink.write_label(0, 1, cp932::from_utf8("数量"), '"');
  for (int16_t row = 1; row < 300; ++row) {
    sink.write_label(row, 0, "\xBB\xDD\xCC\xDF\xD9", '^');
    sink.write_integer(row, 1, row, 0x80);
    // Multiples of 1.25 in this range are exact in binary, so the values can be compared without a
    // tolerance.
    sink.write_number(row, 2, row * 1.25, 0xC2);
    sink.write_blank(row, 3, 0xB1);
  }
}

TEST(ConvertWorksheetToXlsx, AWorksheetOfThisProgramGivesWhatTheXlsxSheetWrites) {
  REQUIRE_XLSX_READER();
  TempDir dir;
  // Starts with zero in every column, which means no width set; the loop below writes records only
  // for the columns that have one.
  ColumnWidths widths{};
  widths[0] = 8;
  widths[2] = 14;
  {
    WorksheetFile file;
    file.start_writing(scratch_file(dir.file("a.wj2")), kOpenNew);
    ASSERT_EQ(write_bof(file) | write_range(file) | write_window1(file), 0);
    for (int16_t column = 0; column < 256; ++column) {
      if (widths[column] == 0) continue;
      ASSERT_EQ(write_colw(file, column, widths[column]), 0);
    }
    write_sample_cells(file);
    ASSERT_EQ(write_eof(file), 0);
    // The worksheet is read back by the conversion below, so it has to be complete on disk by
    // then.
    ASSERT_TRUE(file.close());
  }
  {
    XlsxSheet sheet;
    ASSERT_TRUE(sheet.create(dir.file("direct.xlsx")));
    ASSERT_TRUE(sheet.set_column_widths(widths));
    write_sample_cells(sheet);
    ASSERT_TRUE(sheet.close());
  }
  MigrationCounts counts;
  std::string error;
  ASSERT_TRUE(convert_worksheet_to_xlsx(dir.file("a.wj2"), dir.file("migrated.xlsx"), counts, error)) << error;
  // Two headings and 299 rows of four cells, 1198 in all; the blanks count as cells because they
  // carry a format.
  EXPECT_EQ(counts.cells, 2u + 299u * 4u);

  XlsxContents direct, migrated;
  ASSERT_TRUE(read_xlsx(dir.file("direct.xlsx"), direct, error)) << error;
  ASSERT_TRUE(read_xlsx(dir.file("migrated.xlsx"), migrated, error)) << error;
  // Checked apart from the comparison, which two equally incomplete workbooks would also pass.
  EXPECT_EQ(migrated.cells.size(), 2u + 299u * 4u);
  EXPECT_TRUE(migrated == direct);
}

TEST(ConvertWorksheetToXlsx, AMalformedWorksheetWritesNoWorkbook) {
  TempDir dir;
  // An EOF record is a bare header of 4 bytes, so cutting 4 bytes off removes exactly that record
  // and leaves the others whole.
  std::string whole = wj2_sheet(0, 0, integer(0, 0, 1));
  struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"cut.wj2", whole.substr(0, whole.size() - 4), "no EOF record"},
      {"cell.wj2", wj2_sheet(0, 0, wj2_record(0x0D, place(0xFF, 0, 0) + "\x01")), "wrong length"},
      {"width.wj2", wj2_sheet(0, 0, column_width(300, 3)), "past IV"},
  };
  for (const auto& c : cases) {
    dir.write(c.name, c.bytes);
    MigrationCounts counts;
    std::string error;
    EXPECT_FALSE(convert_worksheet_to_xlsx(dir.file(c.name), dir.file("out.xlsx"), counts, error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // All cases name the same output, so a workbook left by any of them would be noticed here.
    EXPECT_FALSE(dir.exists("out.xlsx")) << c.name;
  }
  MigrationCounts counts;
  std::string error;
  EXPECT_FALSE(convert_worksheet_to_xlsx(dir.file("none.wj2"), dir.file("out.xlsx"), counts, error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

}  // namespace
