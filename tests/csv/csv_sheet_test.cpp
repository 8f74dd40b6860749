// The CSV sheet on its own: lines as wide as the sheet's last column however
// the expectation was off, rows and cells in the orders a run gives, the
// cells it refuses, and the refit that knows quoted fields.
#include "csv/csv_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "csv/csv_refit.h"
#include "platform/cp932.h"
#include "support/scratch_file.h"
#include "support/temp_dir.h"

namespace {

// The UTF-8 byte order mark the sheet puts at the start of its file. written() strips it, so a
// test that reads a sheet's file whole has to put it in front of its expected text.
const std::string kMark = "\xEF\xBB\xBF";

struct TestCell {
  int32_t row;
  int16_t column;
  const char* label;  // nullptr: the number
  double number = 0;
};

// Writes the cells into a new sheet told to expect expectedLastColumn and
// returns the file's bytes after the mark.
std::string written(const std::vector<TestCell>& cells, int16_t expectedLastColumn) {
  TempDir dir;
  CsvSheet sheet;
  // EXPECT is used here because the ASSERT macros return without a value and so work only in void
  // functions.
  EXPECT_TRUE(sheet.create(scratch_file(dir.file("s.csv")), dir.path()));
  // Given after create and before the first cell. The number may be off in either direction: the
  // cases below pass 0 for a sheet that reaches column 3, and 4 for one that ends at column 1.
  sheet.expect_last_column(expectedLastColumn);
  for (const TestCell& cell : cells) {
    // The label pointer picks the call. The 0xFF format leaves a number as it is, as the date test
    // shows with 46328.
    int result = cell.label ? sheet.write_label(cell.row, cell.column, cell.label, '\'')
                            : sheet.write_number(cell.row, cell.column, cell.number, 0xFF);
    EXPECT_EQ(result, 0) << cell.row << "," << cell.column;
  }
  EXPECT_TRUE(sheet.close());
  std::string bytes = dir.read("s.csv");
  EXPECT_EQ(bytes.substr(0, kMark.size()), kMark);
  return bytes.substr(kMark.size());
}

// Columns count from 0, so a last column of 3 means three commas on each line. In the "too narrow"
// case the row with "a" comes before the cell in column 3 is known, yet its line must still end as
// "a,,,". In the "too wide" case the lines told to reach column 4 must shrink to one comma. Commas
// and line ends inside quotes must not be counted while that happens.
TEST(CsvSheet, EveryLineHasTheFieldsUpToTheSheetsLastColumn) {
  struct {
    const char* name;
    std::vector<TestCell> cells;
    int16_t expected;
    const char* csv;
  } cases[] = {
      {"as expected", {{0, 0, "a"}, {0, 1, nullptr, 2}, {1, 1, "b"}}, 1, "a,2\n,b\n"},
      {"expected too narrow", {{0, 0, "a"}, {1, 3, "d"}, {2, 1, "b"}}, 0, "a,,,\n,,,d\n,b,,\n"},
      {"expected too wide", {{0, 0, "a"}, {1, 1, "b"}}, 4, "a,\n,b\n"},
      {"quoted commas and line ends kept in a refit", {{0, 0, "x,\n\"y\","}, {1, 2, "z"}}, 0,
       "\"x,\n\"\"y\"\",\",,\n,,z\n"},
      {"quoted fields in a cut last column", {{0, 0, "\",\""}, {0, 1, "a\r\n,"}}, 5, "\"\"\",\"\"\",\"a\r\n,\"\n"},
      {"empty rows above, between and before the wider row", {{2, 1, "a"}, {4, 2, "b"}}, 1,
       ",,\n,,\n,a,\n,,\n,,b\n"},
      {"cells of a row in any order, a later one replacing", {{0, 2, "c"}, {0, 0, "a"}, {0, 2, "C"}}, 2, "a,,C\n"},
      {"a row that ends before the last column", {{0, 0, "a"}, {0, 255, "z"}, {1, 0, "b"}}, 0, nullptr},
      {"no cell at all", {}, 3, ""},
  };
  for (const auto& c : cases) {
    std::string csv = written(c.cells, c.expected);
    // A null csv marks the case whose expected text is too long to write out: 255 commas lead from
    // column 0 to column 255.
    if (c.csv) {
      EXPECT_EQ(csv, c.csv) << c.name;
    } else {
      EXPECT_EQ(csv, "a" + std::string(255, ',') + "z\nb" + std::string(255, ',') + "\n") << c.name;
    }
  }
}

// Negative zero must lose its sign, and a third shows 15 significant digits.
TEST(CsvSheet, LabelsAreDecodedFromShiftJisAndNumbersShowTheirValue) {
  std::string csv = written({{0, 0, nullptr, -0.0}, {0, 1, nullptr, 1.0 / 3.0}, {0, 2, nullptr, 1e20}}, 2);
  EXPECT_EQ(csv, "0,0.333333333333333,1e+20\n");
  TempDir dir;
  CsvSheet sheet;
  ASSERT_TRUE(sheet.create(scratch_file(dir.file("s.csv")), dir.path()));
  // The label goes in as code page 932 bytes and must come back from the file as UTF-8, half-width
  // kana included.
  EXPECT_EQ(sheet.write_label(0, 0, cp932::from_utf8("売上ｱ"), '"'), 0);
  // A blank cell leaves an empty field, seen as the two adjoining commas in the expected line.
  EXPECT_EQ(sheet.write_blank(0, 1, 0x82), 0);
  EXPECT_EQ(sheet.write_integer(0, 2, -32767, 0xFF), 0);
  ASSERT_TRUE(sheet.close());
  EXPECT_EQ(dir.read("s.csv"), kMark + "売上ｱ,,-32767\n");
}

// A label is quoted exactly when it holds a comma, a double quote, a CR or
// an LF, its quotes doubled; blanks, a backslash and the Shift-JIS bytes
// that look like ASCII inside a character (ソ is 83 5C) are no reason.
TEST(CsvSheet, ALabelIsQuotedExactlyWhenItHoldsACommaAQuoteOrALineEnd) {
  const std::string kLong(300, 'x');  // longer than a label decoded on the stack
  const struct {
    std::string label;  // UTF-8
    std::string field;
  } cases[] = {
      {"plain", "plain"},
      {" blanks around ", " blanks around "},
      {"a\\b", "a\\b"},
      {"ソ表", "ソ表"},
      {"a,b", "\"a,b\""},
      {",", "\",\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"\"", "\"\"\"\""},
      {"line\rend", "\"line\rend\""},
      {"line\nend", "\"line\nend\""},
      {"売上,合計\r\n", "\"売上,合計\r\n\""},
      {kLong + "ｱ", kLong + "ｱ"},
      {kLong + ",ｱ", "\"" + kLong + ",ｱ\""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(written({{0, 0, nullptr}, {0, 1, cp932::from_utf8(c.label).c_str()}}, 1), "0," + c.field + "\n")
        << c.label;
}

// A line longer than the sheet's output buffer (256 fields of 600 bytes)
// is written whole, between lines that fit it.
TEST(CsvSheet, ALineLongerThanTheOutputBufferIsWrittenWhole) {
  std::string label = cp932::from_utf8(std::string(200, 'a') + std::string(100, 'x') + "\"ｱ");
  std::vector<TestCell> cells = {{0, 0, "first"}};
  for (int16_t column = 0; column < 256; ++column) cells.push_back({1, column, label.c_str()});
  cells.push_back({2, 255, "last"});
  std::string field = "\"" + std::string(200, 'a') + std::string(100, 'x') + "\"\"ｱ\"";
  std::string line;
  for (int column = 0; column < 256; ++column) line += (column > 0 ? "," : "") + field;
  EXPECT_EQ(written(cells, 255),
            "first" + std::string(255, ',') + "\n" + line + "\n" + std::string(255, ',') + "last\n");
}

// Day 1 is 1900-01-01. Day 60 would be 29 February 1900, which the calendar lacks, so it stays a
// number while 61 becomes 1 March. Fractions, zero, negative values and other formats stay numbers
// too.
TEST(CsvSheet, ADayInTheDateFormatShowsAsItsDate) {
  TempDir dir;
  CsvSheet sheet;
  ASSERT_TRUE(sheet.create(scratch_file(dir.file("s.csv")), dir.path()));
  struct {
    double value;
    uint8_t format;
  } cells[] = {{46328, 0xF2},
               {1, 0x72},
               {61, 0xF2},
               {2958465, 0xF2},
               // No day: the number as it is.
               {60, 0xF2},
               {46328.5, 0xF2},
               {0, 0xF2},
               {-3, 0xF2},
               {46328, 0xF9},
               {46328, 0xFF}};
  int16_t column = 0;
  for (const auto& cell : cells) EXPECT_EQ(sheet.write_number(0, column++, cell.value, cell.format), 0);
  ASSERT_TRUE(sheet.close());
  EXPECT_EQ(dir.read("s.csv"), kMark + "2026-11-02,1900-01-01,1900-03-01,9999-12-31,60,46328.5,0,-3,46328,46328\n");
}

TEST(CsvSheet, RefusesCellsOutsideTheSheetOrAboveTheRowBeingWritten) {
  TempDir dir;
  CsvSheet sheet;
  EXPECT_EQ(sheet.write_label(0, 0, "x", '\''), -1);  // not created
  ASSERT_TRUE(sheet.create(scratch_file(dir.file("s.csv")), dir.path()));
  // This is the largest int32_t, not the number of rows written so far, which is still zero.
  EXPECT_EQ(sheet.row_count(), 2147483647);
  EXPECT_EQ(sheet.write_label(3, 0, "a", '\''), 0);
  // Row 3 has been started, so row 2 can no longer take a cell.
  EXPECT_EQ(sheet.write_label(2, 0, "above", '\''), -1);
  EXPECT_EQ(sheet.write_label(3, 256, "past IV", '\''), -1);
  EXPECT_EQ(sheet.write_label(3, -1, "before A", '\''), -1);
  EXPECT_EQ(sheet.write_label(-1, 0, "row -1", '\''), -1);
  EXPECT_FALSE(sheet.close());  // reports the refused cells
  EXPECT_EQ(dir.read("s.csv"), kMark + "\n\n\na\n");  // and keeps the rest
}

TEST(CsvSheet, AFileThatCannotBeWrittenFails) {
  TempDir dir;
  CsvSheet sheet;
  EXPECT_FALSE(sheet.create(scratch_file(dir.file("missing/s.csv")), dir.path()));
  // The same sheet can be created again after a failed create. On Linux /dev/full opens normally
  // but fails each write for lack of space; the label is still accepted, and the failure shows at
  // close.
  ASSERT_TRUE(sheet.create(scratch_file("/dev/full"), dir.path()));
  EXPECT_EQ(sheet.write_label(0, 0, "a", '\''), 0);
  EXPECT_FALSE(sheet.close());
}

TEST(CsvRefit, ALineWithoutItsLineEndKeepsItsFields) {
  TempDir dir;
  BinaryFile from = scratch_file(dir.file("from.csv"));
  std::string text = "a,,,\n\"b,,\",,,\nc,,";
  ASSERT_EQ(from.write(text.data(), text.size()), static_cast<long>(text.size()));
  BinaryFile to = scratch_file(dir.file("to.csv"));
  // The 1 is the last column to keep, so "a,,," becomes "a,". The file is passed on straight after
  // the write, with no seek back to its start.
  ASSERT_TRUE(refit_csv_lines(from, to, 1));
  ASSERT_TRUE(to.close());
  EXPECT_EQ(dir.read("to.csv"), "a,\n\"b,,\",\nc,,");
}

}  // namespace
