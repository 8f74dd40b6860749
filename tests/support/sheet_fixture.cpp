/*
 * Builds matching pieces of one record layout: a field line and a format line, records that fit
 * them, and the parameter file that joins the two lines with settings and titles. Field lengths
 * run 6, 8, 4, 7, 4, 5, 3, 4, 5, 3, 3 in the field line, the format line and both records, 52 in
 * total. A length changed in one place must change in all four.
 */
#include "support/sheet_fixture.h"

#include "platform/cp932.h"
#include "support/record_fixture.h"

namespace fixture {
namespace {

std::string field_line() {
  return piece("E", 6) + piece("J", 8) + piece("K", 4) + piece("Z2", 7) + piece("P", 4) + piece("N", 5) +
         piece("Z", 3) + piece("Z1", 4) + piece("Z2", 5) + piece("Z", 3) + piece("Z", 3);
}

std::string format_line() {
  return piece("R", 6) + piece("L", 8) + piece("C", 4) + piece("F", 7) + piece(",", 4) + piece("%", 5) +
         piece(" ", 3) + piece("\\", 4) + piece("E", 5) + piece("G", 3) + piece("+", 3);
}

}  // namespace

// The length must be at least the letter's size, or the unsigned subtraction wraps; piece("Z2", 7)
// is Z2 and five blanks.
std::string piece(const std::string& letter, size_t length) { return letter + std::string(length - letter.size(), ' '); }

std::string full_record() {
  return ebcdic("ｱｲｳ AB", 6) + jef("売上合計", 8) + padded("\xF0\x40xy", 4) + zoned(12345, 7) +
         packed(-1234567, 4) + padded("  25 ", 5) + zoned(7, 3) + zoned(1234, 4) + zoned(12345, 5) + zoned(5, 3) +
         zoned(9, 3);
}

std::string empty_record() {
  return ebcdic("", 6) + jef("", 8) + padded("", 4) + zoned(0, 7) + packed(0, 4) + padded("", 5) + zoned(0, 3) +
         zoned(0, 4) + zoned(0, 5) + zoned(0, 3) + zoned(0, 3);
}

std::string every_type_parameters(const std::vector<std::string>& settings) {
  std::vector<std::string> lines = {field_line(), format_line(), "HEAD1=1 0 6 E C", "LOCATE=B3", "COL=B 20"};
  lines.insert(lines.end(), settings.begin(), settings.end());
  for (const char* title : {"TITLE", "K   K   ", "C   L   ", "品名見出し"}) lines.push_back(title);
  std::string file;
  // The lines are UTF-8 up to here; each is converted by itself and ended with LF.
  for (const std::string& line : lines) file += cp932::from_utf8(line) + "\n";
  return file;
}

}  // namespace fixture
