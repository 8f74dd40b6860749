// The reading rules of zoned and N fields end to end: one record's field in
// a worksheet, a workbook and a CSV file, and the console's exact lines.
// Fields that follow the rules keep their cells; left-justified zoned
// digits, letters and N texts that are no number become right-aligned
// labels counted with the unreadable numbers; fields of blanks read 0 and
// are counted on a line of their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/record_fixture.h"
#include "support/strict_worksheet.h"
#include "support/xlsx_contents.h"

namespace {

const std::string kUnreadable =
    "警告：数値として読めないデータを16進の文字列（X'...'）にしたセルが 1 件あります（最初のセル：B1）\n";
const std::string kPointAndDecimals =
    "警告：小数点のある数字を小数桁の指定でさらに小さくしたセルが 1 件あります（最初のセル：B1）\n"
    "ヒント：小数点が書かれた数字は、その位置で読んだ値が小数桁の指定でさらに 10 の小数桁乗分の 1 "
    "になります。書かれたとおりの値にするには、項目定義の小数桁の数字を消してください\n";
const std::string kBlank = "警告：空白だけの数値項目を 0 にしたセルが 1 件あります（最初のセル：B1）\n";

// An E field "AB", then the field under test in column B.
struct ReadingCase {
  const char* name;
  std::string ruler;  // of the field under test
  std::string bytes;
  std::string wj2;  // the strict walk's line of B1, without its address
  std::string csv;  // the CSV line of the record
  XlsxCell xlsx;    // B1 in the workbook
  std::string warning;
};

XlsxCell text(const std::string& value) { return {'s', value, 0.0, "General", "right"}; }
XlsxCell number(double value, const std::string& format = "General") { return {'n', "", value, format, "-"}; }

std::vector<ReadingCase> reading_cases() {
  return {
      // Left-justified "12", and letters: once 1200 and 1234, now no number.
      {"LeftJustifiedZoned", "Z   ", "\xF1\xF2\x40\x40", "\"X'F1F24040'", "AB,X'F1F24040'", text("X'F1F24040'"),
       kUnreadable},
      {"LettersInAZonedField", "Z   ", "\xC1\xC2\xC3\xC4", "\"X'C1C2C3C4'", "AB,X'C1C2C3C4'", text("X'C1C2C3C4'"),
       kUnreadable},
      {"SignZoneBeforeTheLast", "Z  ", "\xF1\xD2\xF3", "\"X'F1D2F3'", "AB,X'F1D2F3'", text("X'F1D2F3'"), kUnreadable},
      // What follows the rule keeps its cell.
      {"ZonedWithLeadingBlanks", "Z   ", "\x40\x40\xF1\xD2", "-12 #FF", "AB,-12", number(-12), ""},
      {"ZonedWithLowValues", "Z2  ", std::string("\0\xF1\xF2\xC5", 4), "1.25 #82", "AB,1.25", number(1.25, "0.00"), ""},
      {"AsciiDigits", "Z   ", "  42", "42 #FF", "AB,42", number(42), ""},
      {"ZonedSignB", "Z  ", "\xF1\xF2\xB3", "123 #FF", "AB,123", number(123), ""},
      // N texts that are no number: the text itself, right-aligned.
      {"LettersAndDigits", "N       ", "ABCD1234", "\"ABCD1234", "AB,ABCD1234", text("ABCD1234"), kUnreadable},
      {"LetterAmongDigits", "N   ", "12a4", "\"12a4", "AB,12a4", text("12a4"), kUnreadable},
      {"Points", "N      ", "1.2.3.4", "\"1.2.3.4", "AB,1.2.3.4", text("1.2.3.4"), kUnreadable},
      {"CommasOutOfThrees", "N     ", " 12,34", "\" 12,34", "AB,\" 12,34\"", text(" 12,34"), kUnreadable},
      // N numbers keep their cells, a sign before or after the digits
      // (CR and DB negative), digits grouped in threes.
      {"SignAfter", "N   ", " 12-", "-12 #FF", "AB,-12", number(-12), ""},
      {"CreditAfter", "N       ", "  12.5CR", "-12.5 #FF", "AB,-12.5", number(-12.5), ""},
      {"ThousandsSeparator", "N          ", "1,234,567- ", "-1234567 #FF", "AB,-1234567", number(-1234567), ""},
      {"Exponent", "N    ", "1.5E2", "150 #FF", "AB,150", number(150), ""},
      // A decimals digit over a written point scales it again, counted, with the hint.
      {"PointAndDecimals", "N2         ", "28224887.68", "282248.8768 #82", "AB,282248.8768",
       number(282248.8768, "0.00"), kPointAndDecimals},
      // R: the number an edited picture prints in EBCDIC, or its bytes.
      {"Edited", "R          ", "\x40\x40\x5B\xF1\x6B\xF2\xF3\xF4\x4B\xF5\x60", "-1234.5 #FF", "AB,-1234.5",
       number(-1234.5), ""},
      {"EditedLetters", "R  ", "\xC1\xC2\xC3", "\"X'C1C2C3'", "AB,X'C1C2C3'", text("X'C1C2C3'"), kUnreadable},
      // Blanks: 0, counted on a line of their own.
      {"ZonedBlanks", "Z   ", "\x40\x40\x40\x40", "0 #FF", "AB,0", number(0), kBlank},
      {"ZonedLowValues", "Z  ", std::string("\0\0\0", 3), "0 #FF", "AB,0", number(0), kBlank},
      {"JisBlanks", "N   ", "    ", "0 #FF", "AB,0", number(0), kBlank},
      // Packed blanks stay the label of their bytes.
      {"PackedBlanks", "P  ", "\x40\x40\x40", "\"X'404040'", "AB,X'404040'", text("X'404040'"), kUnreadable},
  };
}

void PrintTo(const ReadingCase& c, std::ostream* out) { *out << c.name; }

class NumberReadingRun : public testing::TestWithParam<ReadingCase> {
 protected:
  ProcessResult convert(ConversionRun& run, const char* output) {
    const ReadingCase& c = GetParam();
    run.dir().write("p.par", fixture::parameter_file({"E " + c.ruler}));
    run.dir().write("in.dat", fixture::ebcdic("AB", 2) + c.bytes);
    return run.run({"p.par", "in.dat", output});
  }
};

}  // namespace

TEST_P(NumberReadingRun, GivesItsCellInEveryFormatAndItsWarning) {
  const ReadingCase& c = GetParam();
  const std::string console = finished_run_text(1, 1) + c.warning;
  ConversionRun wj2;
  ProcessResult result = convert(wj2, "out.wj2");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(cp932::to_utf8(result.output), console);
  ASSERT_TRUE(sheet::strictly_valid(wj2.sheet()));
  EXPECT_EQ(sheet::cell_lines(wj2.sheet()), (std::vector<std::string>{"A1 'AB", "B1 " + c.wj2}));

  ConversionRun csv;
  result = convert(csv, "out.csv");
  EXPECT_EQ(cp932::to_utf8(result.output), console);
  EXPECT_EQ(csv.dir().read("out.csv"), "\xEF\xBB\xBF" + c.csv + "\n");

  if (openpyxl_python().empty()) return;  // the reader of workbooks is optional
  ConversionRun xlsx;
  result = convert(xlsx, "out.xlsx");
  EXPECT_EQ(cp932::to_utf8(result.output), console);
  XlsxContents contents;
  std::string error;
  ASSERT_TRUE(read_xlsx(xlsx.dir().file("out.xlsx"), contents, error)) << error;
  EXPECT_EQ(contents.cells["B1"], c.xlsx);
}

INSTANTIATE_TEST_SUITE_P(Fields, NumberReadingRun, testing::ValuesIn(reading_cases()),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Header items follow the same rules, and each row a header value leads
// counts it.
TEST(NumberReadingRun, HeaderItemsFollowTheRules) {
  ConversionRun run;
  std::string records = fixture::ebcdic("AB", 2) + "\xF1\xF2\x40\x40" + fixture::ebcdic("CD", 2) + "\x40\x40\x40\x40";
  ProcessResult result = run.convert(fixture::parameter_file({"E Z   ", "HEAD1=1 2 4 Z"}), records);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(cp932::to_utf8(result.output),
            finished_run_text(2, 2) +
                "警告：数値として読めないデータを16進の文字列（X'...'）にしたセルが 3 件あります（最初のセル：A1）\n"
                "警告：空白だけの数値項目を 0 にしたセルが 1 件あります（最初のセル：C2）\n");
  EXPECT_EQ(sheet::cell_lines(run.sheet()), (std::vector<std::string>{"A1 \"X'F1F24040'", "B1 'AB", "C1 \"X'F1F24040'",
                                                                      "A2 \"X'F1F24040'", "B2 'CD", "C2 0 #FF"}));
}

// ZERO=None leaves a blank field's 0 out: no cell is made 0, none counted.
TEST(NumberReadingRun, ABlankFieldLeftOutIsNotCounted) {
  ConversionRun run;
  ProcessResult result =
      run.convert(fixture::parameter_file({"E Z   ", "ZERO=None"}), fixture::ebcdic("AB", 2) + "\x40\x40\x40\x40");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(cp932::to_utf8(result.output), finished_run_text(1, 1));
  EXPECT_EQ(sheet::cell_lines(run.sheet()), (std::vector<std::string>{"A1 'AB"}));
}
