/*
 * Splits worksheet bytes into records and derives every other result from that list. The strict
 * check goes through framing, the first and last record, then each record's own shape. The line
 * and range readers only pick out the records they can decode and pass over the others, so they do
 * not replace the strict check. Fields are little-endian, and columns and rows count from 0 in the
 * bytes.
 */
#include "support/strict_worksheet.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "platform/cp932.h"

namespace sheet {
namespace {

// The casts to unsigned char keep a byte of 0x80 or more from being sign-extended into the result.
// The caller makes sure that both bytes are there.
unsigned u16(const std::string& data, size_t at) {
  return static_cast<unsigned char>(data[at]) | static_cast<unsigned char>(data[at + 1]) << 8;
}

// Goes through 16 bits so that the sign is kept: FF FF gives -1, not 65535.
int s16(const std::string& data, size_t at) { return static_cast<int16_t>(u16(data, at)); }

double f64(const std::string& data, size_t at) {
  double value;
  std::memcpy(&value, data.data() + at, sizeof value);  // the test machines are little-endian
  return value;
}

std::string hex_byte(unsigned char byte) {
  char text[4];
  std::snprintf(text, sizeof text, "%02X", byte);
  return text;
}

// Gives the shortest text that reads back as the same double, so 1.5 is "1.5". to_chars writes no
// terminating zero, hence the end taken from result.ptr.
std::string number_text(double value) {
  char text[40];
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// The fixed data length of a record type, or -1 for LABEL and unknown ones.
int fixed_length(uint16_t type) {
  switch (type) {
    case 0x00: return 2;
    case 0x01: return 0;
    case 0x06: return 8;
    case 0x07: return 32;
    case 0x08: return 3;
    case 0x0C: return 6;
    case 0x0D: return 8;
    case 0x0E: return 14;
    default: return -1;
  }
}

::testing::AssertionResult check_record(const Record& record, size_t index) {
  // Cell data starts with a format byte, two bytes of column and two of row. With the extra zero
  // byte, BLANK has 5 + 1 = 6 bytes, INTEGER 5 + 2 + 1 = 8 and NUMBER 5 + 8 + 1 = 14.
  int expected = fixed_length(record.type);
  if (record.type == 0x0F) {
    const std::string& data = record.data;
    // The prefix is byte 5 and the text starts at 6. The first zero from there must be the last
    // byte but one, which also refuses a zero inside the text: "AB" makes 10 bytes with its first
    // zero at 8, an empty text 8 bytes with it at 6.
    size_t terminator = data.find('\0', 6);
    if (data.size() < 8 || terminator != data.size() - 2 || data.back() != '\0' ||
        static_cast<unsigned char>(data[0]) != 0xFF)
      return ::testing::AssertionFailure() << "record " << index << ": LABEL not text + 2 zero bytes";
    return ::testing::AssertionSuccess();
  }
  if (expected < 0) return ::testing::AssertionFailure() << "record " << index << ": unexpected type " << record.type;
  if (record.data.size() != static_cast<size_t>(expected))
    return ::testing::AssertionFailure() << "record " << index << ": type " << record.type << " has "
                                         << record.data.size() << " data bytes, not " << expected;
  if (record.type >= 0x0C && record.type <= 0x0E && record.data.back() != '\0')
    return ::testing::AssertionFailure() << "record " << index << ": cell without its extra zero byte";
  return ::testing::AssertionSuccess();
}

}  // namespace

// Each record is a 4-byte header, type then data length, followed by its data. Every round moves
// on by at least 4 bytes, so the loop ends even on records without data.
std::vector<Record> records_of(const std::string& bytes) {
  std::vector<Record> records;
  size_t at = 0;
  while (at < bytes.size()) {
    if (at + 4 > bytes.size()) {
      ADD_FAILURE() << "a record header is cut off at byte " << at;
      break;
    }
    size_t length = u16(bytes, at + 2);
    // Checked before substr, which would quietly shorten the data of a cut-off record.
    if (at + 4 + length > bytes.size()) {
      ADD_FAILURE() << "the record at byte " << at << " runs past the end";
      break;
    }
    records.push_back({static_cast<uint16_t>(u16(bytes, at)), bytes.substr(at + 4, length)});
    at += 4 + length;
  }
  return records;
}

::testing::AssertionResult strictly_valid(const std::string& bytes) {
  // Cut-off bytes have already failed the test in here; the checks below then see only the whole
  // records before the cut.
  std::vector<Record> records = records_of(bytes);
  if (records.empty() || records.front().type != 0 || records.front().data != std::string("\x01\x06", 2))
    return ::testing::AssertionFailure() << "no BOF 0x0601 first";
  if (records.back().type != 1) return ::testing::AssertionFailure() << "no EOF last";
  for (size_t i = 0; i < records.size(); ++i) {
    // The last record is known to be an EOF by now, so only an earlier one is wrong.
    if (records[i].type == 1 && i + 1 != records.size())
      return ::testing::AssertionFailure() << "an EOF before the end, record " << i;
    if (auto result = check_record(records[i], i); !result) return result;
  }
  return ::testing::AssertionSuccess();
}

std::string column_name(int column) {
  std::string name;
  if (column >= 26) name += static_cast<char>('A' + column / 26 - 1);
  name += static_cast<char>('A' + column % 26);
  return name;
}

std::vector<std::string> cell_lines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (const Record& record : records_of(bytes)) {
    // Shorter data could not hold the place and the byte after it.
    if (record.type < 0x0C || record.type > 0x0F || record.data.size() < 6) continue;
    const std::string& data = record.data;
    std::string line = column_name(s16(data, 1)) + std::to_string(s16(data, 3) + 1) + " ";
    std::string format = " #" + hex_byte(static_cast<unsigned char>(data[0]));
    if (record.type == 0x0C) line += "blank" + format;
    if (record.type == 0x0D) line += std::to_string(s16(data, 5)) + format;
    // 13 is the 5 bytes before the value and its 8; with less, the line ends after the place.
    if (record.type == 0x0E && data.size() >= 13) line += number_text(f64(data, 5)) + format;
    // Starts at the prefix and stops at the first zero, which drops both closing zero bytes. A
    // label's format byte is not shown.
    if (record.type == 0x0F) line += cp932::to_utf8(std::string(data.c_str() + 5));
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> width_lines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (const Record& record : records_of(bytes)) {
    if (record.type == 0x08 && record.data.size() == 3)
      lines.push_back(column_name(s16(record.data, 0)) + "=" + std::to_string(static_cast<unsigned char>(record.data[2])));
  }
  return lines;
}

// The first RANGE of the right length counts; without one the result is empty, so check the size
// before indexing.
std::vector<int> range_of(const std::string& bytes) {
  for (const Record& record : records_of(bytes)) {
    if (record.type == 0x06 && record.data.size() == 8)
      return {s16(record.data, 0), s16(record.data, 2), s16(record.data, 4), s16(record.data, 6)};
  }
  return {};
}

}  // namespace sheet
