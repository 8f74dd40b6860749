// Numbers that a "%f" text could not carry, end to end: more than six
// decimals give the double nearest to the field's own digits, 1e94 and more
// a number cell like any other, and more than 15 significant digits their
// own digits in a CSV file, where worksheet and workbook keep the double.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "convert/field_value.h"
#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/hex_bytes.h"
#include "support/record_fixture.h"
#include "support/strict_worksheet.h"
#include "support/xlsx_contents.h"

namespace {

// One record: an E field "AB", then the number field in column B.
struct ExactCase {
  const char* name;
  std::string ruler;  // the number field's, with its format line's letter after a newline
  std::string bytes;
  const char* value;  // the cell's value: the double nearest to this decimal text, or for
                      // six decimals or fewer that of the field's reader ("")
  std::string csv;    // the CSV line
};

void PrintTo(const ExactCase& c, std::ostream* out) { *out << c.name; }

std::string nines(size_t count) { return std::string(count, '\xF9'); }

std::vector<ExactCase> exact_cases() {
  const std::string packed17 = hex_bytes("12345678901234567C");  // 123456789012345.67 with 2 decimals
  return {
      // Decimals beyond six: once 0.123457 and 0.069906 in every output.
      {"PackedNineDecimals", "P9   ", hex_bytes("123456789C"), "0.123456789", "AB,0.123456789"},
      {"PackedLeadingZero", "P9   ", hex_bytes("069905796C"), "0.069905796", "AB,0.069905796"},
      {"ZonedSevenDecimals", "Z7      ", hex_bytes("F1F2F3F4F5F6F7D8"), "-1.2345678", "AB,-1.2345678"},
      {"JisNineDecimals", "N9       ", "123456789", "0.123456789", "AB,0.123456789"},
      {"BinaryEightDecimals", "B8  ", hex_bytes("075BCD15"), "1.23456789", "AB,1.23456789"},
      // Six decimals keep their value as always.
      {"PackedSixDecimals", "P6   ", hex_bytes("123456789C"), "123.456789", "AB,123.456789"},
      // 1e94 and more: once the end of the run.
      {"JisHuge", "N    ", "1e308", "1e308", "AB,1e+308"},
      {"ZonedHundredNines", "Z" + std::string(99, ' '), nines(100), "", "AB," + std::string(100, '9')},
      // More than 15 digits: the CSV shows them, the point placed by the decimals.
      {"PackedSeventeenDigits", "P2       ", packed17, "", "AB,123456789012345.67"},
      {"PackedSeventeenDigitsPercent", "P2       \n%", packed17, "", "AB,1234567890123.4567"},
      {"ZonedSeventeenDigits", "Z                ", hex_bytes("F1F2F3F4F5F6F7F8F9F0F1F2F3F4F5F6C7"),
       "12345678901234567", "AB,12345678901234567"},
      {"BinarySmallest", "B       ", hex_bytes("8000000000000000"), "", "AB,-9223372036854775808"},
      {"JisTwentyDigits", "N                   ", "12345678901234567890", "12345678901234567890",
       "AB,12345678901234567890"},
      // 15 digits are the double's, as wj2cat lists them.
      {"PackedFifteenDigits", "P2      ", hex_bytes("123456789012345C"), "1234567890123.45", "AB,1234567890123.45"},
      {"ZonedSixteenZeros", "Z               ", hex_bytes("F1F0F0F0F0F0F0F0F0F0F0F0F0F0F0C0"), "1e15", "AB,1e+15"},
  };
}

// The value of the NUMBER record of B1.
bool number_of_b1(const std::string& sheetBytes, double& value) {
  for (const sheet::Record& record : sheet::records_of(sheetBytes)) {
    if (record.type != 0x0E || record.data.size() < 13 || record.data[1] != 1 || record.data[3] != 0) continue;
    std::memcpy(&value, record.data.data() + 5, sizeof value);
    return true;
  }
  return false;
}

// The value the field's reader has always given: repeated sums and tenths,
// not the double nearest to the digits.
double reader_value(const ExactCase& c) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(c.bytes.data());
  int length = static_cast<int>(c.bytes.size());
  uint8_t decimals = c.ruler[1] >= '0' && c.ruler[1] <= '9' ? static_cast<uint8_t>(c.ruler[1] - '0') : kNoDecimals;
  double value = c.ruler[0] == 'Z'   ? zoned_value(bytes, length, decimals)
                 : c.ruler[0] == 'P' ? packed_value(bytes, length, decimals)
                                     : binary_value(bytes, length, decimals, true);
  return c.ruler.find('%') != std::string::npos ? value * 0.01 : value;
}

class ExactNumbers : public testing::TestWithParam<ExactCase> {
 protected:
  ProcessResult convert(ConversionRun& run, const char* output) {
    const ExactCase& c = GetParam();
    std::string ruler = c.ruler, format;
    if (size_t newline = ruler.find('\n'); newline != std::string::npos) {
      format = "  " + ruler.substr(newline + 1);
      ruler = ruler.substr(0, newline);
    }
    std::vector<std::string> lines = {"E " + ruler};
    if (!format.empty()) lines.push_back(format);
    run.dir().write("p.par", fixture::parameter_file(lines));
    run.dir().write("in.dat", fixture::ebcdic("AB", 2) + c.bytes);
    return run.run({"p.par", "in.dat", output});
  }
};

}  // namespace

TEST_P(ExactNumbers, GiveTheirValueEverywhereAndTheirDigitsInCsv) {
  const ExactCase& c = GetParam();
  double expected = *c.value ? std::strtod(c.value, nullptr) : reader_value(c);
  ConversionRun wj2;
  ProcessResult result = convert(wj2, "out.wj2");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(cp932::to_utf8(result.output), finished_run_text(1, 1));
  double value = 0.0;
  ASSERT_TRUE(number_of_b1(wj2.sheet(), value)) << sheet::cell_lines(wj2.sheet())[1];
  EXPECT_EQ(value, expected);

  ConversionRun csv;
  result = convert(csv, "out.csv");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(csv.dir().read("out.csv"), "\xEF\xBB\xBF" + c.csv + "\n");

  if (openpyxl_python().empty()) return;
  ConversionRun xlsx;
  result = convert(xlsx, "out.xlsx");
  EXPECT_EQ(result.status, 0);
  XlsxContents contents;
  std::string error;
  ASSERT_TRUE(read_xlsx(xlsx.dir().file("out.xlsx"), contents, error)) << error;
  EXPECT_EQ(contents.cells["B1"].kind, 'n');
  EXPECT_DOUBLE_EQ(contents.cells["B1"].number, expected);  // the library writes 16 digits
}

INSTANTIATE_TEST_SUITE_P(Fields, ExactNumbers, testing::ValuesIn(exact_cases()),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A header item of twelve decimals and one of seventeen digits give the
// same: the nearest double, and the digits in a CSV file.
TEST(ExactNumbers, HeaderItemsToo) {
  ConversionRun run;
  run.dir().write("p.par", fixture::parameter_file({"E P2       ", "HEAD1=1 2 9 PC", "HEAD1=1 2 9 P2"}));
  run.dir().write("in.dat", fixture::ebcdic("AB", 2) + hex_bytes("12345678901234567C"));
  ProcessResult result = run.run({"p.par", "in.dat", "out.csv"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(run.dir().read("out.csv"),
            "\xEF\xBB\xBF"
            "12345.678901234567,123456789012345.67,AB,123456789012345.67\n");
}
