// LOCATE: the first cell written, as letters and a row number with optional
// "$" marks.
#include "definition/locate_setting.h"

#include <cstdint>
#include <string>

#include "definition/letters.h"
#include "definition/value_scan.h"
#include "platform/console.h"

namespace {

// A LOCATE value taken apart; the tests come after.
struct Cell {
  bool columnIsLetters = false;
  int64_t column = 0;
  int64_t row = 0;  // the row number minus 1
  bool columnAbsolute = false;
  bool rowAbsolute = false;
};

// Characters of n written in decimal, as a row number without leading zeros.
size_t decimal_width(int64_t n) {
  size_t width = n < 0 ? 2 : 1;
  for (int64_t rest = n < 0 ? -n : n; rest >= 10; rest /= 10) ++width;
  return width;
}

// Takes an upper-cased value of two characters or more apart: a second
// character from 'A' up means a two-letter column. The "$" after the row is
// looked for right after the digits the row number has when written plainly.
Cell take_cell_apart(const std::string& text) {
  Cell cell;
  auto first = static_cast<unsigned char>(text[0]);
  auto second = static_cast<unsigned char>(text[1]);
  bool twoLetters = second >= 'A';
  cell.column = twoLetters ? (first - 64) * 26 + (second - 65) : first - 65;
  cell.columnIsLetters = is_upper_letter(text[0]) && (!twoLetters || is_upper_letter(text[1]));
  size_t at = twoLetters ? 2 : 1;
  cell.columnAbsolute = text[at] == '$';
  at += cell.columnAbsolute;
  cell.row = leading_number(std::string_view(text).substr(at)) - 1;
  size_t mark = at + decimal_width(cell.row + 1);
  cell.rowAbsolute = mark < text.size() && text[mark] == '$';
  return cell;
}

}  // namespace

int parse_locate(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition) {
  std::string text(value);
  if (text.size() < 2) {
    SAY("%s(%5d):LOCATEの指定に誤りがあります\n", fileName, fileLineNumber);
    return -1;
  }
  for (char& c : text) c = to_upper_ascii(c);
  Cell cell = take_cell_apart(text);
  if (!cell.columnIsLetters || cell.column < 0 || cell.column >= kColumnCount) {
    SAY("%s(%5d):LOCATE(A...IV)の指定に誤りがあります\n", fileName, fileLineNumber);
    return -1;
  }
  if (cell.row < 0 || cell.row >= kMaxRows) {
    SAY("%s(%5d):LOCATE(1...8191)の指定に誤りがあります\n", fileName, fileLineNumber);
    return -1;
  }
  definition.locateGiven = true;
  definition.locateColumn = static_cast<int16_t>(cell.column);
  definition.locateRow = static_cast<int32_t>(cell.row);
  definition.locateColumnAbsolute = cell.columnAbsolute;
  definition.locateRowAbsolute = cell.rowAbsolute;
  return 0;
}
