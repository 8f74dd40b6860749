// Cells that stand in for what could not be converted, end to end: the
// real executable on record files, the worksheet's cells, the CSV text of
// wj2cat and the workbook's text, and the warning lines after the counts.
#include "run/run_warnings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/console_capture.h"
#include "support/record_fixture.h"
#include "support/strict_worksheet.h"
#include "support/xlsx_contents.h"

namespace {

std::string say(const std::string& utf8) { return cp932::from_utf8(utf8); }
std::string wj2cat() { return std::string(HOSHIZU_BIN_DIR) + "/wj2cat"; }

const std::string kGetaWarning = "警告：変換できない漢字コードを〓にしたセルが %d 件あります（最初のセル：%s）\n";
const std::string kNumberWarning =
    "警告：数値として読めないデータを16進の文字列（X'...'）にしたセルが %d 件あります（最初のセル：%s）\n";

std::string warning(const std::string& format, int cells, const std::string& address) {
  std::string line = format;
  line.replace(line.find("%d"), 2, std::to_string(cells));
  line.replace(line.find("%s"), 2, address);
  return line;
}

// One field of one record: its ruler, its bytes, the cell the worksheet
// gets, the CSV text of that cell, and the warning the run ends with.
struct FieldCase {
  std::string name;
  std::string ruler;
  std::string bytes;
  std::string cell;  // the strict walk's line without the address
  std::string csv;   // wj2cat's line
  std::string warning;
};

std::vector<FieldCase> field_cases() {
  std::string getaOnce = warning(kGetaWarning, 1, "A1");
  std::string unreadableOnce = warning(kNumberWarning, 1, "A1");
  return {
      // A JEF code without a mapping: the geta mark, and the text goes on.
      {"UnmappedKanjiInside", "J       ", "\xB0\xA1\x41\xA1\xB0\xA2\xB0\xA3", "'亜〓唖娃", "亜〓唖娃", getaOnce},
      {"HighValuesFirst", "J   ", "\xFF\xFF\xB0\xA1", "'〓亜", "〓亜", getaOnce},
      // Low-values pad like JEF blanks: trimmed, no mark, no warning.
      {"LowValuesPadding", "J     ", std::string("\xB0\xA1\0\0\0\0", 6), "'亜", "亜", ""},
      {"GetaItselfIsNoWarning", "J   ", "\xA2\xAE\xB0\xA1", "'〓亜", "〓亜", ""},
      // A zero byte of a text field is a blank.
      {"EbcdicLowValue", "E  ", std::string("\xC1\0\xC2", 3), "'A B", "A B", ""},
      {"EbcdicZeroCode", "E   ", "\xC1\x15\xC2\x40", "'A B", "A B", ""},
      {"EbcdicTrailingLowValues", "E   ", std::string("\xC1\xC2\0\0", 4), "'AB", "AB", ""},
      {"JisTextZeroByte", "K  ", std::string("a\0b", 3), "'a b", "a b", ""},
      // Bytes that are no number: a right-aligned label of their digits.
      {"PackedBlanks", "P   ", "\x40\x40\x40\x40", "\"X'40404040'", "X'40404040'", unreadableOnce},
      {"ZonedWithAPoint", "Z   ", "\xF1\x4B\xF2\xC3", "\"X'F14BF2C3'", "X'F14BF2C3'", unreadableOnce},
      {"PackedDigitSign", "P2  ", "\x12\x34\x56\x78", "\"X'12345678'", "X'12345678'", unreadableOnce},
      {"PackedLowValues", "P  ", std::string("\0\0\0", 3), "\"X'000000'", "X'000000'", unreadableOnce},
      {"UnreadableCentred", "Z  \nC", "\xF1\xFA\xF3", "^X'F1FAF3'", "X'F1FAF3'", unreadableOnce},
      // What reads today keeps its value.
      {"ZonedBlankZones", "Z  ", "\x40\xF1\xC2", "12 #FF", "12", ""},
      {"ZonedNegative", "Z  ", "\xF1\xF2\xD3", "-123 #FF", "-123", ""},
      {"PackedSignF", "P  ", "\x12\x34\x5F", "12345 #FF", "12345", ""},
      // As many decimals as digits: PIC S9(3)V99 COMP-3, PIC 9V99, PIC V99.
      {"PackedAllDigitsUsed", "P2 ", "\x12\x34\x5D", "-123.45 #82", "-123.45", ""},
      {"PackedOnlyDecimals", "P5 ", "\x12\x34\x5C", "0.12345 #85", "0.12345", ""},
      {"ZonedNineVNineNine", "Z2 ", "\xF1\xF2\xF5", "1.25 #82", "1.25", ""},
      {"ZonedOnlyDecimals", "Z2", "\xF2\xC5", "0.25 #82", "0.25", ""},
      // A lead byte whose pair is no character is a blank; the ASCII byte after it stays.
      {"InvalidPairHasABlank", "K  ",
       "\x81\x32"
       "3",
       "' 23", " 23", "警告：項目の境目で切れた 2 バイト文字の半分を空白にしたセルが 1 件あります（最初のセル：A1）\n"},
      // An E control code stays the control character the table gives.
      {"EbcdicControlCode", "E  ", "\xC1\x05\xC2", "'A\tB", "A\tB",
       "警告：EBCDIC の制御コードを表のとおりの制御文字（TAB、LF など）にしたセルが 1 件あります（最初のセル：A1）\n"},
  };
}

class FieldCells : public testing::TestWithParam<FieldCase> {};

std::string case_name(const testing::TestParamInfo<FieldCase>& info) { return info.param.name; }

}  // namespace

TEST_P(FieldCells, ConvertToTheirCellsAndWarnings) {
  const FieldCase& c = GetParam();
  ConversionRun run;
  std::string parameters = cp932::from_utf8(c.ruler) + "\n";
  ProcessResult result = run.convert(parameters, c.bytes);
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  EXPECT_EQ(result.output, say(finished_run_text(1, 1) + c.warning));
  ASSERT_TRUE(sheet::strictly_valid(run.sheet()));
  EXPECT_EQ(sheet::cell_lines(run.sheet()), std::vector<std::string>{"A1 " + c.cell});
  ProcessResult csv = run_process(wj2cat(), {run.dir().file("out.wj2")});
  EXPECT_EQ(csv.output, c.csv + "\n");
}

INSTANTIATE_TEST_SUITE_P(Items, FieldCells, testing::ValuesIn(field_cases()), case_name);

// The warnings count cells, header cells among them (one a row), and name
// the first one in the sheet, columns as the sheet shows them.
TEST(RunWarnings, CountTheCellsAndNameTheFirstAfterTheCounts) {
  std::string input;
  for (int i = 1; i <= 20; ++i) {
    std::string kanji = i >= 17 && i <= 19 ? "\x41\xA1\xB0\xA1" : "\xB0\xA1\xB0\xA2";
    std::string number = i == 2 ? "\x40\x40" : fixture::packed(i, 2);
    input += fixture::ebcdic("R", 2) + number + kanji;
  }
  ConversionRun run;
  ProcessResult result = run.convert(fixture::parameter_file({"E P J   ", "LOCATE=Y1", "COL=NONE"}), input);
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  EXPECT_EQ(result.output, say(finished_run_text(20, 20) + warning(kGetaWarning, 3, "AA17") +
                               warning(kNumberWarning, 1, "Z2")));
  std::vector<std::string> cells = sheet::cell_lines(run.sheet());
  EXPECT_EQ(cells[3 * 1 + 1], "Z2 \"X'4040'");
  EXPECT_EQ(cells[3 * 16 + 2], "AA17 '〓亜");

  // A header item's unreadable value stands in each row it leads: rows 2 to
  // 20, and the field of row 2 itself.
  ProcessResult headed = run.convert(
      fixture::parameter_file({"E P J   ", "HEAD1=2 2 2 P2", "WRITE=O", "COL=NONE"}), input);
  ASSERT_EQ(headed.status, 0) << cp932::to_utf8(headed.output);
  EXPECT_EQ(headed.output, say(finished_run_text(20, 20) + warning(kGetaWarning, 3, "D17") +
                               warning(kNumberWarning, 20, "A2")));
  cells = sheet::cell_lines(run.sheet());
  EXPECT_EQ(cells[0], "A1 0 #82");  // not captured yet
  EXPECT_EQ(cells[4], "A2 \"X'4040'");
  EXPECT_EQ(cells[6], "C2 \"X'4040'");
}

TEST(RunWarnings, SayNothingWithoutCells) {
  ConsoleCapture capture;
  RunWarnings().say();
  EXPECT_EQ(capture.bytes(), "");
  RunWarnings one;
  one.note_cell(ValueFlaw::None, 0, 0);
  one.note_cell(ValueFlaw::UnreadableNumber, 8191, 255);
  one.note_cell(ValueFlaw::UnreadableNumber, 0, 0);
  one.say();
  EXPECT_EQ(capture.bytes(), say(warning(kNumberWarning, 2, "IV8192")));
}

// The workbook shows the same texts in Unicode, the label aligned right.
TEST(RunWarnings, WorkbookCellsHoldTheSameTexts) {
  REQUIRE_XLSX_READER();
  ConversionRun run;
  std::string record = std::string("\xB0\xA1\x41\xA1\xB0\xA2") + "\x40\x40\x40\x40" + "\x81\x32" + "3" +
                       std::string("\xC1\0\xC2", 3);
  run.dir().write("p.par", fixture::parameter_file({"J     P   K  E  "}));
  run.dir().write("in.dat", record);
  ProcessResult result = run.run({"p.par", "in.dat", "out.xlsx"});
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  EXPECT_EQ(result.output,
            say(finished_run_text(1, 1) + warning(kGetaWarning, 1, "A1") +
                "警告：項目の境目で切れた 2 バイト文字の半分を空白にしたセルが 1 件あります（最初のセル：C1）\n" +
                warning(kNumberWarning, 1, "B1")));
  XlsxContents contents;
  std::string error;
  ASSERT_TRUE(read_xlsx(run.dir().file("out.xlsx"), contents, error)) << error;
  EXPECT_EQ(contents.cells["A1"].text, "亜〓唖");
  EXPECT_EQ(contents.cells["B1"].text, "X'40404040'");
  EXPECT_EQ(contents.cells["B1"].alignment, "right");
  EXPECT_EQ(contents.cells["C1"].text, " 23");  // 81 32 is no pair: the lone first byte a blank
  EXPECT_EQ(contents.cells["D1"].text, "A B");
}
