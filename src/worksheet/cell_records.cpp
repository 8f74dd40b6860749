// The WJ2 cell records of the worksheet file: format byte, column, row,
// the value, and one extra zero byte.
#include <cstring>

#include "worksheet/little_endian.h"
#include "worksheet/worksheet_file.h"

namespace {

// Works on the signed arguments, before put_cell_start casts them: a row of -1 would otherwise be
// stored as 65535.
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
  // The position is tested before start_record, so a refused cell leaves no header in the buffer.
  // Once start_record succeeds the record is queued, and all of its data bytes have to be filled
  // in.
  unsigned char* data = inside_sheet(row, column) ? start_record(wj2::kBlank, wj2::kBlankSize) : nullptr;
  if (!data) return -1;
  put_cell_start(data, row, column, format);
  // A BLANK has no value, so offset 5, the last of its 6 bytes, is already the extra zero byte.
  data[wj2::kCellValue] = 0;
  return 0;
}

int WorksheetFile::write_integer(int32_t row, int16_t column, int16_t value, uint8_t format) {
  unsigned char* data = inside_sheet(row, column) ? start_record(wj2::kInteger, wj2::kIntegerSize) : nullptr;
  if (!data) return -1;
  put_cell_start(data, row, column, format);
  Put16(data + wj2::kCellValue, static_cast<uint16_t>(value));
  // The value takes offsets 5 and 6, the zero byte offset 7.
  data[wj2::kIntegerSize - 1] = 0;
  return 0;
}

int WorksheetFile::write_number(int32_t row, int16_t column, double value, uint8_t format) {
  unsigned char* data = inside_sheet(row, column) ? start_record(wj2::kNumber, wj2::kNumberSize) : nullptr;
  if (!data) return -1;
  put_cell_start(data, row, column, format);
  PutDouble(data + wj2::kCellValue, value);
  // The eight bytes of the double take offsets 5 to 12, the zero byte offset 13.
  data[wj2::kNumberSize - 1] = 0;
  return 0;
}

int WorksheetFile::write_label(int32_t row, int16_t column, std::string_view text, char prefix) {
  // The longest text, 240 bytes, makes 248 data bytes with the other 8, just what a record holds;
  // a longer one is refused, not cut.
  bool fits = inside_sheet(row, column) && text.size() <= wj2::kMaxLabelText;
  unsigned char* data = fits ? start_record(wj2::kLabel, text.size() + wj2::kLabelExtraSize) : nullptr;
  if (!data) return -1;
  put_cell_start(data, row, column, wj2::kLabelFormat);
  // The prefix sits at offset 5, just before the text. A 3-byte text takes offsets 6 to 8, its
  // terminator 9 and the extra zero byte 10, 11 bytes in all.
  unsigned char* textStart = data + wj2::kCellValue + 1;
  textStart[-1] = static_cast<unsigned char>(prefix);
  std::memcpy(textStart, text.data(), text.size());
  textStart[text.size()] = 0;      // the text's terminator
  textStart[text.size() + 1] = 0;  // and the extra zero byte
  return 0;
}
