/*
 * Builds each record that is not a cell as a small byte array and passes it to write_record with
 * its type and length. RANGE and WINDOW1 start out as zeros, so only fields with another value are
 * set.
 */
#include "wj2/records.h"

#include "wj2/little_endian.h"

namespace {
constexpr uint16_t kFileFormat = 0x0601;

// WINDOW1 fields that are not zero, at their data offsets.
constexpr size_t kGlobalFormat = 4;
constexpr uint8_t kGeneralUnprotected = 0x71;
constexpr size_t kGlobalWidth = 6;
constexpr size_t kScreenColumns = 8;
constexpr size_t kScreenRows = 10;
constexpr size_t kBorderColumns = 24;
constexpr size_t kBorderRows = 26;
constexpr size_t kWindowWidth = 28;
}  // namespace

int write_bof(WorksheetFile& file) {
  unsigned char data[wj2::kBofSize];
  Put16(data, kFileFormat);
  return file.write_record(wj2::kBof, data, sizeof data);
}

int write_range(WorksheetFile& file) {
  // The zeros hold the place of the extent: the later rewrite changes the end fields where they
  // are, so no record after them has to move.
  unsigned char data[wj2::kRangeSize] = {};
  return file.write_record(wj2::kRange, data, sizeof data);
}

int write_window1(WorksheetFile& file) {
  unsigned char data[wj2::kWindow1Size] = {};
  data[kGlobalFormat] = kGeneralUnprotected;
  Put16(data + kGlobalWidth, 10);
  Put16(data + kScreenColumns, 7);
  Put16(data + kScreenRows, 20);
  Put16(data + kBorderColumns, 4);
  Put16(data + kBorderRows, 3);
  Put16(data + kWindowWidth, 72);
  return file.write_record(wj2::kWindow1, data, sizeof data);
}

int write_colw(WorksheetFile& file, int16_t column, uint8_t width) {
  // A column outside the sheet is refused before anything is written; the width is passed on as
  // given.
  if (column < 0 || column >= wj2::kColumns) return -1;
  // Needs no zeroing, as two bytes of column and one of width fill it completely.
  unsigned char data[wj2::kColumnWidthSize];
  Put16(data, static_cast<uint16_t>(column));
  data[2] = width;
  return file.write_record(wj2::kColumnWidth, data, sizeof data);
}

int write_eof(WorksheetFile& file) {
  if (file.write_record(wj2::kEof, nullptr, 0) != 0) return -1;
  return file.flush() ? 0 : -1;
}
