// The cells every sheet format takes, in the terms of the 1-2-3 worksheet
// they come from: a label's alignment prefix and format byte, the longest
// label text and the size of the sheet.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sheet {

// The sheet: columns A..IV, rows 1..8192 (a format may hold more rows).
inline constexpr int kColumns = 256;
inline constexpr int kRows = 8192;

// Label prefixes: the alignment of the text in its cell.
inline constexpr char kLeftPrefix = '\'';
inline constexpr char kCentrePrefix = '^';
inline constexpr char kRightPrefix = '"';

inline constexpr uint8_t kLabelFormat = 0xFF;  // protected, default format
inline constexpr size_t kMaxLabelText = 240;   // bytes of the longest label

}  // namespace sheet
