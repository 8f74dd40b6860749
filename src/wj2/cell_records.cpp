// The WJ2 cell records of the worksheet file, each encoded in the output
// buffer by its writer in record_encoding.h.
#include "wj2/record_encoding.h"
#include "wj2/worksheet_file.h"

namespace {

bool inside_sheet(int32_t row, int16_t column) {
  return row >= 0 && row < wj2::kRows && column >= 0 && column < wj2::kColumns;
}

}  // namespace

// Null stands both for a cell outside the sheet and for room that output_ did not give; the
// writers turn either into -1. The position is tested first, so a cell outside the sheet reserves
// nothing.
unsigned char* WorksheetFile::record_room(int32_t row, int16_t column, size_t recordSize) {
  return inside_sheet(row, column) ? output_.reserve(handle_, recordSize) : nullptr;
}

int WorksheetFile::write_blank(int32_t row, int16_t column, uint8_t format) {
  // Header and data are reserved in one piece, so a refusal leaves no half record behind.
  unsigned char* at = record_room(row, column, wj2::kHeaderSize + wj2::kBlankSize);
  if (!at) return -1;
  wj2::encode_blank(at, row, column, format);
  return 0;
}

int WorksheetFile::write_integer(int32_t row, int16_t column, int16_t value, uint8_t format) {
  unsigned char* at = record_room(row, column, wj2::kHeaderSize + wj2::kIntegerSize);
  if (!at) return -1;
  wj2::encode_integer(at, row, column, value, format);
  return 0;
}

int WorksheetFile::write_number(int32_t row, int16_t column, double value, uint8_t format) {
  unsigned char* at = record_room(row, column, wj2::kHeaderSize + wj2::kNumberSize);
  if (!at) return -1;
  wj2::encode_number(at, row, column, value, format);
  return 0;
}

int WorksheetFile::write_label(int32_t row, int16_t column, std::string_view text, char prefix) {
  // Tested before any room is reserved: an overlong text is refused whole, not cut.
  if (text.size() > wj2::kMaxLabelText) return -1;
  unsigned char* at = record_room(row, column, wj2::most_label_record(text.size()));
  if (!at) return -1;
  wj2::encode_label(at, row, column, text, prefix);
  return 0;
}

// Reserves once for the whole row instead of once a cell. Both fallbacks to CellSink come before
// the reservation, so a row handed over has had none of its cells written here.
int WorksheetFile::write_row_cells(int32_t row, const PlacedCell* cells, size_t count) {
  size_t most = 0;
  for (size_t i = 0; i < count; ++i) {
    if (!inside_sheet(row, cells[i].column)) return CellSink::write_row_cells(row, cells, count);
    most += wj2::cell_record_size(cells[i].cell);
  }
  if (most > kMostCellRoom) return CellSink::write_row_cells(row, cells, count);
  unsigned char* at = output_.reserve(handle_, most);
  if (!at) return -1;
  // Each encode_cell returns the place for the next record, so the cells follow one another in the
  // order given.
  for (size_t i = 0; i < count; ++i) at = wj2::encode_cell(at, row, cells[i].column, cells[i].cell);
  return 0;
}
