/*
 * Passes a field value through decide_value_cell and hands the resulting Cell to the one sink call
 * that fits its kind, at the cursor's row and column. A failure of either step is printed here,
 * and the caller sees just 0 or -1.
 */
#include "sheet/cell_writers.h"

#include "platform/console.h"

namespace {

// Sends a decided cell to the sink; None writes nothing.
int write_cell(CellOutput& out, const Cell& cell) {
  int32_t row = out.cursor.row;
  int16_t column = out.cursor.column;
  switch (cell.kind) {
    case CellKind::None: return 0;
    case CellKind::Blank: return out.sink.write_blank(row, column, cell.format);
    // The cell carries its integer as a double, so an Integer must already lie within int16_t
    // before this narrowing.
    case CellKind::Integer: return out.sink.write_integer(row, column, static_cast<int16_t>(cell.value), cell.format);
    case CellKind::Number: return out.sink.write_number(row, column, cell.value, cell.format);
    case CellKind::Label:
      return cell.hasUnicode ? out.sink.write_unicode_label(row, column, cell.text, cell.unicode, cell.prefix)
                             : out.sink.write_label(row, column, cell.text, cell.prefix);
  }
  return -1;
}

}  // namespace

int say_cannot_write_cell() {
  SAY("\n\nエラー：データの書き込みができません\n");
  return -1;
}

int say_number_text_too_long(const SheetCursor& at, const char* text) {
  SAY("\n\nエラー：数値データが１００バイトを越えました\n");
  SAY("        (%d,%d) %s\n", static_cast<int>(at.row), static_cast<int>(at.column), text);
  return -1;
}

int write_value_cell(FieldValue& value, char formatLetter, uint8_t decimals, CellOutput& out) {
  Cell cell;
  if (!decide_value_cell(value, formatLetter, decimals, cell_settings(out.definition), cell))
    return say_number_text_too_long(out.cursor, value.text);
  // A suppressed cell counts as success, since write_cell returns 0 for None.
  return write_cell(out, cell) == 0 ? 0 : say_cannot_write_cell();
}
