/*
 * Passes a row's decided cells in array order to the sink's virtual writers, chosen by kind, so a
 * format that overrides only the single-cell writers still takes whole rows.
 */
#include "sheet/cell_sink.h"

int CellSink::write_row_cells(int32_t row, const PlacedCell* cells, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const Cell& cell = cells[i].cell;
    int16_t column = cells[i].column;
    int written = 0;
    switch (cell.kind) {
      case CellKind::None: break;
      case CellKind::Blank: written = write_blank(row, column, cell.format); break;
      case CellKind::Integer:
        // Loses nothing: number_cell sets an Integer's value from an int16_t.
        written = write_integer(row, column, static_cast<int16_t>(cell.value), cell.format);
        break;
      case CellKind::Number:
        written = cell.hasDigits
                      ? write_exact_number(row, column, cell.value, cell.text, cell.digitsExponent, cell.format)
                      : write_number(row, column, cell.value, cell.format);
        break;
      case CellKind::Label:
        written = cell.hasUnicode ? write_unicode_label(row, column, cell.text, cell.unicode, cell.prefix)
                                  : write_label(row, column, cell.text, cell.prefix);
        break;
    }
    // Cells before the failing one have already been written; later ones are not tried.
    if (written != 0) return -1;
  }
  return 0;
}
