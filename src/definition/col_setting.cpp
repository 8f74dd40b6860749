// COL: one column width per line, or NONE.
#include "definition/col_setting.h"

#include <cstdint>
#include <string_view>

#include "definition/letters.h"
#include "definition/value_scan.h"
#include "platform/console.h"

namespace {

constexpr int64_t kMaxColumnWidth = 240;

// How a COL value names its column.
enum class ColumnForm {
  Letters,     // A..Z or two letters AA..IV, followed by the width
  Number,      // the column index itself, 0 for A
  BadLetters,  // a sign before a letter, such as "@A": no column at all
};

// Reads the column from the first two characters: two letters give
// (first - 64) * 26 + (second - 65), one letter first - 65; a negative
// two-letter result means the value begins with a number.
ColumnForm column_form(const char* value, int64_t& column) {
  char first = to_upper_ascii(value[0]);
  char second = first == '\0' ? '\0' : to_upper_ascii(value[1]);
  if (is_upper_letter(second)) {
    column = (static_cast<unsigned char>(first) - 64) * 26 + (second - 65);
    if (column < 0) return ColumnForm::Number;
    return is_upper_letter(first) ? ColumnForm::Letters : ColumnForm::BadLetters;
  }
  if (!is_upper_letter(first)) return ColumnForm::Number;
  column = first - 65;
  return ColumnForm::Letters;
}

}  // namespace

int parse_col(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition,
              ColumnWidths& columnWidths) {
  if (begins_with_word(value, "NONE")) {
    definition.deriveColumnWidths = false;
    return 0;
  }
  int64_t column = 0, width = 0;
  std::string_view columnWord;
  ColumnForm form = column_form(value, column);
  ValueScanner scanner(value);
  int items = form == ColumnForm::Number ? scan_values(scanner, {&column, &width})
                                         : scan_values(scanner, {&columnWord, &width});
  if (items < 2) {
    SAY("%s(%5d):COLの指定に誤りがあります\n", fileName, fileLineNumber);
    return -1;
  }
  if (form == ColumnForm::BadLetters || column < 0 || column >= kColumnCount) {
    SAY("%s(%5d):COLの列番号に誤りがあります\n", fileName, fileLineNumber);
    return -1;
  }
  uint8_t& entry = columnWidths[static_cast<size_t>(column)];
  if (entry != 0) {
    SAY("%s(%5d):COLの列番号が重複しています\n", fileName, fileLineNumber);
    return -1;
  }
  if (width < 1 || width > kMaxColumnWidth) {
    SAY("%s(%5d):COLのセル幅に誤りがあります\n", fileName, fileLineNumber);
    return -1;
  }
  entry = static_cast<uint8_t>(width);
  return 0;
}
