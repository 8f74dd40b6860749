// What a worksheet cell format byte becomes in an XLSX workbook: the number
// format code that shows a value the way 1-2-3 shows it with that byte, and
// the horizontal alignment of a label prefix.
#pragma once

#include <cstdint>
#include <string>

namespace xlsx {

// The format byte of 1-2-3's General format (unprotected), the global format
// a worksheet of this program declares in its WINDOW1 record.
inline constexpr uint8_t kGeneralFormat = 0x71;

// The format byte a cell shows: its own, or globalFormat when the cell has
// the default format (special format 15, protected or not).
uint8_t shown_format(uint8_t formatByte, uint8_t globalFormat);

// The XLSX number format code of a format byte (protection bit ignored):
// fixed "0.00", scientific "0.00E+00", currency "¥#,##0.00" and comma
// "#,##0.00" (negatives in parentheses, as 1-2-3 shows them), percent
// "0.00%", the dates and times of the special formats (D1, the date with
// day, month and year, as "yyyy/mm/dd"), ";;;" for hidden,
// and "General" for General, the bar graph and all that XLSX has no form of.
// A default-format byte is General too: resolve it with shown_format first.
std::string number_format_code(uint8_t formatByte);

enum class Alignment : uint8_t { Left, Centre, Right, Fill };

// The alignment of a label prefix: ^ centred, " right, \ repeated to fill
// the cell, any other (') left.
Alignment label_alignment(char prefix);

}  // namespace xlsx
