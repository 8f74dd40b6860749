// How wide a cell's value shows in a workbook, in the units of a column
// width (the width of a digit of the sheet's font): the text of a label,
// and a number as its number format shows it. A column as wide as the
// widest of its values shows each of them whole, without "###".
#pragma once

#include <cstdint>
#include <string_view>

namespace xlsx {

// The width of a label's CP932 text: a double-byte (full-width) character
// two digits, a half-width katakana one, an ASCII character as wide as it
// is in a proportional font (M and W wider than a digit, I and l narrower
// but counted as one). bold: the text is shown in a bold font.
double text_width(std::string_view cp932Text, bool bold = false);

// The width of value shown with the number format of formatByte (a shown
// format: resolve the default format first, xlsx::shown_format): its
// digits, sign or parentheses, thousands separators, currency sign,
// decimals, exponent or percent sign; General as up to 15 significant
// digits; a date or time as long as its pattern; 0 for the hidden format.
double number_width(double value, uint8_t formatByte);

}  // namespace xlsx
