/*
 * Stores each written cell in a fixed array indexed by column and ignores the row, so a later
 * write to the same column replaces the earlier one. The array has to be cleared between records,
 * or cells of the previous one remain.
 */
#include "show/captured_row.h"

namespace {

// Checked before the cast to size_t, which would turn a negative column into a huge index.
bool inside(int16_t column) { return column >= 0 && column < sheet::kColumns; }

}  // namespace

int CapturedRow::write_blank(int32_t, int16_t column, uint8_t format) {
  if (!inside(column)) return -1;
  cells_[static_cast<size_t>(column)] = {CellKind::Blank, format, 0, {}, {}, sheet::kLeftPrefix};
  return 0;
}

int CapturedRow::write_integer(int32_t, int16_t column, int16_t value, uint8_t format) {
  if (!inside(column)) return -1;
  cells_[static_cast<size_t>(column)] = {CellKind::Integer, format, static_cast<double>(value), {}, {},
                                         sheet::kLeftPrefix};
  return 0;
}

int CapturedRow::write_number(int32_t, int16_t column, double value, uint8_t format) {
  if (!inside(column)) return -1;
  cells_[static_cast<size_t>(column)] = {CellKind::Number, format, value, {}, {}, sheet::kLeftPrefix};
  return 0;
}

int CapturedRow::write_label(int32_t, int16_t column, std::string_view text, char prefix) {
  if (!inside(column)) return -1;
  cells_[static_cast<size_t>(column)] = {CellKind::Label, sheet::kLabelFormat, 0, std::string(text), {}, prefix};
  return 0;
}

int CapturedRow::write_unicode_label(int32_t row, int16_t column, std::string_view text, std::string_view utf8,
                                     char prefix) {
  // write_label replaces the whole cell and empties utf8, so it has to run first; it also checks
  // the column.
  if (write_label(row, column, text, prefix) != 0) return -1;
  cells_[static_cast<size_t>(column)].utf8 = utf8;
  return 0;
}
