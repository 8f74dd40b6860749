// Binary fields end to end: records with B and U fields of 1 to 8 bytes
// under every format letter, converted by the real executable, give the
// cells that the same values written as zoned decimals give, under the
// default settings and with zero and empty-decimal cells left out.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/record_fixture.h"
#include "support/strict_worksheet.h"

namespace {

struct BinaryField {
  char type;       // B or U
  int length;      // 1..8 bytes
  int decimals;    // -1: none written
  char format;     // under the field in the format line; ' ' for the default
};

// Every format letter once, and each of 1, 2, 4 and 8 bytes signed and unsigned.
const std::vector<BinaryField> kFields = {
    {'B', 2, 2, 'F'}, {'U', 2, -1, 'L'}, {'B', 4, 0, 'C'}, {'U', 4, 3, 'R'}, {'B', 8, -1, 'E'},
    {'U', 8, 1, '\\'}, {'B', 1, -1, ','}, {'U', 1, -1, 'G'}, {'B', 8, 9, '+'}, {'U', 4, 2, '%'},
    {'B', 4, 5, ' '}};

constexpr int kZonedLength = 20;  // the digits of any 8-byte value

// The ruler and format line of the fields, each field length bytes long
// (zoned: kZonedLength) with its decimals digit after its letter.
std::vector<std::string> layout_lines(bool zoned) {
  std::string ruler, formats;
  for (const BinaryField& field : kFields) {
    size_t length = zoned ? kZonedLength : static_cast<size_t>(field.length);
    std::string piece(1, zoned ? 'Z' : field.type);
    if (field.decimals >= 0) piece += static_cast<char>('0' + field.decimals);
    ruler += piece + std::string(length - piece.size(), ' ');
    formats += field.format + std::string(length - 1, ' ');
  }
  return {ruler, formats};
}

std::string binary(int64_t value, int length) { return fixture::binary(value, static_cast<size_t>(length)); }

// The zoned twin of a value, 8-byte unsigned values above INT64_MAX included.
std::string zoned(uint64_t magnitude, bool negative) {
  std::string digits = std::to_string(magnitude);
  std::string bytes(kZonedLength - digits.size(), '\xF0');
  for (char digit : digits) bytes += static_cast<char>(0xF0 | (digit - '0'));
  if (negative) bytes.back() = static_cast<char>((bytes.back() & 0x0F) | 0xD0);
  return bytes;
}

// One record of raw bit patterns, one per field, in both forms.
struct Records {
  std::string binary, zoned;
};

void add_record(Records& records, const std::vector<uint64_t>& patterns) {
  for (size_t i = 0; i < kFields.size(); ++i) {
    const BinaryField& field = kFields[i];
    int bits = 8 * field.length;
    uint64_t pattern = bits == 64 ? patterns[i] : patterns[i] & ((uint64_t{1} << bits) - 1);
    bool negative = field.type == 'B' && (pattern >> (bits - 1)) != 0;
    uint64_t magnitude = negative ? (bits == 64 ? ~pattern + 1 : (uint64_t{1} << bits) - pattern) : pattern;
    records.binary += binary(static_cast<int64_t>(pattern), field.length);
    records.zoned += zoned(magnitude, negative);
  }
}

// Zeros, ones (every field's -1 or largest value), the smallest signed
// values, the largest signed values and a record of mixed values.
Records all_records() {
  Records records;
  size_t count = kFields.size();
  add_record(records, std::vector<uint64_t>(count, 0));
  add_record(records, std::vector<uint64_t>(count, ~uint64_t{0}));
  std::vector<uint64_t> smallest, largest;
  for (const BinaryField& field : kFields) {
    uint64_t top = uint64_t{1} << (8 * field.length - 1);
    smallest.push_back(top);
    largest.push_back(top - 1);
  }
  add_record(records, smallest);
  add_record(records, largest);
  add_record(records, {12345, 777, 0xFFFFFFFF - 41, 123456, 9007199254740993, 12345678901234567890u, 0x85, 7,
                       0xFFFFFFFFFFFFFFFF - 123456788, 5000, 0x80000001});
  return records;
}

std::vector<std::string> cells_of(const std::vector<std::string>& lines, const std::string& records) {
  ConversionRun run;
  std::string parameters;
  for (const std::string& line : lines) parameters += line + "\n";
  ProcessResult result = run.convert(parameters, records);
  EXPECT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  std::string sheet = run.sheet();
  EXPECT_TRUE(sheet::strictly_valid(sheet));
  return sheet::cell_lines(sheet);
}

class BinaryFields : public testing::TestWithParam<std::vector<std::string>> {};

}  // namespace

TEST_P(BinaryFields, GiveTheCellsOfTheSameDigitsZoned) {
  Records records = all_records();
  std::vector<std::string> binaryLines = layout_lines(false), zonedLines = layout_lines(true);
  // A header item of each kind: the first record's 4-byte B field.
  binaryLines.push_back("HEAD1=1 4 4 B1 F");
  zonedLines.push_back("HEAD1=1 40 20 Z1 F");
  for (const std::string& setting : GetParam()) {
    binaryLines.push_back(setting);
    zonedLines.push_back(setting);
  }
  std::vector<std::string> binaryCells = cells_of(binaryLines, records.binary);
  size_t allCells = 5 * (kFields.size() + 1);  // five rows, the header cell and the fields
  if (GetParam().empty()) {
    ASSERT_EQ(binaryCells.size(), allCells);
  } else {
    ASSERT_LT(binaryCells.size(), allCells);  // the zero record's cells are left out
  }
  EXPECT_EQ(binaryCells, cells_of(zonedLines, records.zoned));
}

INSTANTIATE_TEST_SUITE_P(Settings, BinaryFields,
                         testing::Values(std::vector<std::string>{},
                                         std::vector<std::string>{"ZERO=NONE", "DECIMAL=NONE", "SPACE=NONE"}));

// A few cells written out, so that the twin conversions cannot both be wrong.
TEST(BinaryFieldsCells, ShowTheirValuesAndFormats) {
  ConversionRun run;
  std::string records = binary(-32768, 2) + binary(65535, 2) + binary(INT64_MIN, 8) + binary(-1, 8);
  ProcessResult result = run.convert(fixture::parameter_file({"B2U b7      U       ", "F L F       ,"}), records);
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  EXPECT_EQ(sheet::cell_lines(run.sheet()),
            (std::vector<std::string>{"A1 -327.68 #82", "B1 65535 #FF", "C1 -922337203685.4775 #87",
                                      "D1 18446744073709551616 #C0"}));
  EXPECT_EQ(sheet::width_lines(run.sheet()), (std::vector<std::string>{"A=6", "B=6", "C=21", "D=21"}));
}
