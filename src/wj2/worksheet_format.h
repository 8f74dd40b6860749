// The 1-2-3 worksheet file of the Japanese Release 2 kind (WJ2): a flat
// sequence of records, each a 2-byte type, a 2-byte data length and the
// data, all integers little-endian.
//
// Every cell record starts with a format byte, the 16-bit column and the
// 16-bit row, and carries one extra zero byte after its published fields.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sheet/cell_format.h"

namespace wj2 {

// Record types this program writes; a reader skips any other.
inline constexpr uint16_t kBof = 0x0000;
inline constexpr uint16_t kEof = 0x0001;
inline constexpr uint16_t kRange = 0x0006;
inline constexpr uint16_t kWindow1 = 0x0007;
inline constexpr uint16_t kColumnWidth = 0x0008;  // COLW1, called COLUMN in messages
inline constexpr uint16_t kBlank = 0x000C;
inline constexpr uint16_t kInteger = 0x000D;
inline constexpr uint16_t kNumber = 0x000E;
inline constexpr uint16_t kLabel = 0x000F;

inline constexpr size_t kHeaderSize = 4;
inline constexpr size_t kMaxDataSize = 248;  // data bytes of the largest record (a 252-byte record buffer)

// Data lengths; a LABEL holds its text and 8 more bytes.
inline constexpr size_t kBofSize = 2;
inline constexpr size_t kRangeSize = 8;
inline constexpr size_t kWindow1Size = 32;
inline constexpr size_t kColumnWidthSize = 3;
inline constexpr size_t kBlankSize = 6;
inline constexpr size_t kIntegerSize = 8;
inline constexpr size_t kNumberSize = 14;
inline constexpr size_t kLabelExtraSize = 8;
inline constexpr size_t kMaxLabelText = kMaxDataSize - kLabelExtraSize;  // 240 bytes
static_assert(kMaxLabelText == sheet::kMaxLabelText);

// Offsets of the fields every cell record starts with.
inline constexpr size_t kCellFormat = 0;
inline constexpr size_t kCellColumn = 1;
inline constexpr size_t kCellRow = 3;
inline constexpr size_t kCellValue = 5;  // INTEGER, NUMBER value; LABEL prefix

// Offsets of the RANGE fields.
inline constexpr size_t kRangeStartColumn = 0;
inline constexpr size_t kRangeStartRow = 2;
inline constexpr size_t kRangeEndColumn = 4;
inline constexpr size_t kRangeEndRow = 6;

// The sheet and the labels of the cell model all formats share.
inline constexpr int kColumns = sheet::kColumns;
inline constexpr int kRows = sheet::kRows;
inline constexpr char kLeftPrefix = sheet::kLeftPrefix;
inline constexpr char kCentrePrefix = sheet::kCentrePrefix;
inline constexpr char kRightPrefix = sheet::kRightPrefix;
inline constexpr uint8_t kLabelFormat = sheet::kLabelFormat;

}  // namespace wj2
