// The WJ2 cell records of the worksheet file: format byte, column, row,
// the value, and one extra zero byte.
#include <cstring>

#include "worksheet/little_endian.h"
#include "worksheet/worksheet_file.h"

namespace {

bool inside_sheet(int32_t row, int16_t column) {
  return row >= 0 && row < wj2::kRows && column >= 0 && column < wj2::kColumns;
}

// The fields every cell record starts with.
void put_cell_start(unsigned char* data, int32_t row, int16_t column, uint8_t format) {
  data[wj2::kCellFormat] = format;
  Put16(data + wj2::kCellColumn, static_cast<uint16_t>(column));
  Put16(data + wj2::kCellRow, static_cast<uint16_t>(row));
}

}  // namespace

int WorksheetFile::write_blank(int32_t row, int16_t column, uint8_t format) {
  if (!inside_sheet(row, column)) return -1;
  unsigned char data[wj2::kBlankSize] = {};
  put_cell_start(data, row, column, format);
  return write_record(wj2::kBlank, data, sizeof data);
}

int WorksheetFile::write_integer(int32_t row, int16_t column, int16_t value, uint8_t format) {
  if (!inside_sheet(row, column)) return -1;
  unsigned char data[wj2::kIntegerSize] = {};
  put_cell_start(data, row, column, format);
  Put16(data + wj2::kCellValue, static_cast<uint16_t>(value));
  return write_record(wj2::kInteger, data, sizeof data);
}

int WorksheetFile::write_number(int32_t row, int16_t column, double value, uint8_t format) {
  if (!inside_sheet(row, column)) return -1;
  unsigned char data[wj2::kNumberSize] = {};
  put_cell_start(data, row, column, format);
  PutDouble(data + wj2::kCellValue, value);
  return write_record(wj2::kNumber, data, sizeof data);
}

int WorksheetFile::write_label(int32_t row, int16_t column, std::string_view text, char prefix) {
  if (!inside_sheet(row, column) || text.size() > wj2::kMaxLabelText) return -1;
  unsigned char data[wj2::kMaxDataSize] = {};
  put_cell_start(data, row, column, wj2::kLabelFormat);
  data[wj2::kCellValue] = static_cast<unsigned char>(prefix);
  std::memcpy(data + wj2::kCellValue + 1, text.data(), text.size());
  // The text's terminator and the extra zero byte are already 0.
  return write_record(wj2::kLabel, data, text.size() + wj2::kLabelExtraSize);
}
