#include "sheet/cell_writers.h"

#include "convert/field_value.h"
#include "convert/number_text.h"
#include "platform/console.h"
#include "sheet/cell_decision.h"

namespace {

// Sends a decided cell to the sink; None writes nothing.
int write_cell(CellOutput& out, const Cell& cell) {
  switch (cell.kind) {
    case CellKind::None: return 0;
    case CellKind::Blank: return write_blank(out, cell.format);
    case CellKind::Integer: return write_integer(out, static_cast<int16_t>(cell.value), cell.format);
    case CellKind::Number: return write_number(out, cell.value, cell.format);
    case CellKind::Label: return write_label(out, cell.text, cell.prefix);
  }
  return -1;
}

int report_write_failure() {
  SAY("\n\nエラー：データの書き込みができません\n");
  return -1;
}

}  // namespace

int write_decided_cell(CellOutput& out, const Cell& cell) {
  return write_cell(out, cell) == 0 ? 0 : report_write_failure();
}

int label_cell(char* text, char alignment, CellOutput& out) {
  return write_decided_cell(out, decide_label_cell(text, alignment, cell_settings(out.definition)));
}

int unicode_label_cell(char* text, std::string& utf8, char alignment, CellOutput& out) {
  Cell cell = decide_label_cell(text, alignment, cell_settings(out.definition));
  if (cell.kind != CellKind::Label) return 0;
  // A blank is one byte in both forms, and the only character trimmed.
  utf8.erase(utf8.find_last_not_of(' ') + 1);
  int written = out.sink.write_unicode_label(out.cursor.row, out.cursor.column, cell.text, utf8, cell.prefix);
  return written == 0 ? 0 : report_write_failure();
}

int number_cell(char* text, uint8_t decimals, char format, CellOutput& out) {
  Cell cell;
  if (!decide_number_cell(text, decimals, format, cell_settings(out.definition), cell)) {
    SAY("\n\nエラー：数値データが１００バイトを越えました\n");
    SAY("        (%d,%d) %s\n", static_cast<int>(out.cursor.row), static_cast<int>(out.cursor.column), text);
    return -1;
  }
  return write_decided_cell(out, cell);
}

int number_value_cell(double value, char* buffer, uint8_t decimals, char format, CellOutput& out) {
  Cell cell;
  if (!decide_number_value(value, decimals, format, cell_settings(out.definition), cell)) {
    write_fixed_text(value, buffer, kFieldBufferSize);
    return number_cell(buffer, decimals, format, out);
  }
  return write_decided_cell(out, cell);
}

int write_blank(CellOutput& out, uint8_t format) {
  return out.sink.write_blank(out.cursor.row, out.cursor.column, format);
}

int write_integer(CellOutput& out, int16_t value, uint8_t format) {
  return out.sink.write_integer(out.cursor.row, out.cursor.column, value, format);
}

int write_number(CellOutput& out, double value, uint8_t format) {
  return out.sink.write_number(out.cursor.row, out.cursor.column, value, format);
}

int write_label(CellOutput& out, std::string_view text, char prefix) {
  return out.sink.write_label(out.cursor.row, out.cursor.column, text, prefix);
}
