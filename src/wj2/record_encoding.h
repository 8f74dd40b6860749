// The WJ2 cell records encoded in place, header included: type and length,
// then format byte, column, row, the value, and one extra zero byte. Each
// writer fills the bytes at `at` (room for the whole record) and returns
// the end of the record. The worksheet file's cell writers and the rows
// encoded straight into its buffer use the same writers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "sheet/cell_decision.h"
#include "wj2/little_endian.h"
#include "wj2/worksheet_format.h"

namespace wj2 {

// The most bytes a number record (BLANK, INTEGER or NUMBER) takes.
inline constexpr size_t kMostNumberRecord = kHeaderSize + kNumberSize;
// Where a LABEL record's text starts, from the record's first byte.
inline constexpr size_t kLabelTextAt = kHeaderSize + kCellValue + 1;

// The most bytes a LABEL record of at most textLength text bytes takes.
constexpr size_t most_label_record(size_t textLength) { return kHeaderSize + kLabelExtraSize + textLength; }

// The header every record starts with: its type and the length of its
// data, which follow it.
inline unsigned char* encode_header(unsigned char* at, uint16_t type, size_t dataSize) {
  Put16(at, type);
  Put16(at + 2, static_cast<uint16_t>(dataSize));
  return at + kHeaderSize;
}

// The record header and the fields every cell record starts with.
inline unsigned char* encode_cell_start(unsigned char* at, uint16_t type, size_t dataSize, int32_t row,
                                       int16_t column, uint8_t format) {
  unsigned char* data = encode_header(at, type, dataSize);
  data[kCellFormat] = format;
  Put16(data + kCellColumn, static_cast<uint16_t>(column));
  Put16(data + kCellRow, static_cast<uint16_t>(row));
  return data;
}

inline unsigned char* encode_blank(unsigned char* at, int32_t row, int16_t column, uint8_t format) {
  unsigned char* data = encode_cell_start(at, kBlank, kBlankSize, row, column, format);
  data[kCellValue] = 0;
  return data + kBlankSize;
}

inline unsigned char* encode_integer(unsigned char* at, int32_t row, int16_t column, int16_t value, uint8_t format) {
  unsigned char* data = encode_cell_start(at, kInteger, kIntegerSize, row, column, format);
  Put16(data + kCellValue, static_cast<uint16_t>(value));
  data[kIntegerSize - 1] = 0;
  return data + kIntegerSize;
}

inline unsigned char* encode_number(unsigned char* at, int32_t row, int16_t column, double value, uint8_t format) {
  unsigned char* data = encode_cell_start(at, kNumber, kNumberSize, row, column, format);
  PutDouble(data + kCellValue, value);
  data[kNumberSize - 1] = 0;
  return data + kNumberSize;
}

// text (at most kMaxLabelText bytes) may already lie where the record's
// text goes, at at + kLabelTextAt.
inline unsigned char* encode_label(unsigned char* at, int32_t row, int16_t column, std::string_view text,
                                  char prefix) {
  unsigned char* data = encode_cell_start(at, kLabel, text.size() + kLabelExtraSize, row, column, kLabelFormat);
  unsigned char* textStart = data + kCellValue + 1;
  textStart[-1] = static_cast<unsigned char>(prefix);
  if (text.data() != reinterpret_cast<const char*>(textStart)) std::memcpy(textStart, text.data(), text.size());
  textStart[text.size()] = 0;      // the text's terminator
  textStart[text.size() + 1] = 0;  // and the extra zero byte
  return textStart + text.size() + 2;
}

// The bytes of the record of a decided cell; 0 for None.
inline size_t cell_record_size(const Cell& cell) {
  switch (cell.kind) {
    case CellKind::None: return 0;
    case CellKind::Blank: return kHeaderSize + kBlankSize;
    case CellKind::Integer: return kHeaderSize + kIntegerSize;
    case CellKind::Number: return kHeaderSize + kNumberSize;
    case CellKind::Label: return most_label_record(cell.text.size());
  }
  return 0;
}

// The record of a decided cell; None encodes nothing.
inline unsigned char* encode_cell(unsigned char* at, int32_t row, int16_t column, const Cell& cell) {
  switch (cell.kind) {
    case CellKind::None: return at;
    case CellKind::Blank: return encode_blank(at, row, column, cell.format);
    case CellKind::Integer: return encode_integer(at, row, column, static_cast<int16_t>(cell.value), cell.format);
    case CellKind::Number: return encode_number(at, row, column, cell.value, cell.format);
    case CellKind::Label: return encode_label(at, row, column, cell.text, cell.prefix);
  }
  return at;
}

}  // namespace wj2
