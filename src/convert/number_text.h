// Decimal number texts: the reader used for N fields and number cells, and
// the "%f" writer. Both follow the C locale's rules whatever the locale is
// (a point as decimal point, no grouping).
#pragma once

#include <cstddef>
#include <cstdint>

// The longest "%f" text of a finite double: that of -DBL_MAX (a minus sign,
// 309 digits, the point and six decimals).
inline constexpr size_t kMaxFixedTextLength = 317;

// Reads the number at the start of text: leading blanks and tabs skipped, an
// optional sign, digits with an optional decimal point, an optional exponent;
// reading stops at the first byte that does not fit. A text without digits
// gives 0.0. Values beyond the double range give an infinity, values too
// small for it 0.0, each with the text's sign (as strtod does). When the
// number has a signed exponent, exponentSign (if given) is set to that sign.
double read_number_text(const char* text, const char** exponentSign = nullptr);

// Writes value as "%f" does (six decimals, no exponent, a leading minus sign
// when negative) and a NUL into buffer. An infinity is written as the largest
// finite double of its sign. Returns the text's length, or -1 (leaving an
// empty text when capacity > 0) when capacity cannot hold text and NUL.
int write_fixed_text(double value, char* buffer, size_t capacity);

// What a number text says, read the way the cell writer reads it.
struct NumberText {
  // The leading integer (blanks and tabs skipped, a sign, digits) in 32-bit
  // arithmetic, cut to its low 16 bits, made non-negative, with the sign.
  int16_t integer = 0;
  // The leading decimal number (blanks and tabs skipped, a sign, digits with
  // a decimal point, an exponent), made non-negative, with the sign; 0.0
  // when there are no digits.
  double value = 0.0;
};

// The reading of a number text from its parts: leadingInteger is its leading
// integer in wrapping 32-bit arithmetic (minus sign applied), magnitude the
// absolute value of its leading decimal number, negative whether a minus
// sign stands in it (the exponent's aside). Inline: every number field's
// value is made by it.
inline NumberText make_number_text(uint32_t leadingInteger, double magnitude, bool negative) {
  auto low16 = static_cast<int16_t>(static_cast<uint16_t>(leadingInteger & 0xFFFF));
  int32_t integer = low16 < 0 ? -int32_t{low16} : int32_t{low16};
  if (negative) integer = -integer;
  NumberText result;
  result.integer = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(integer) & 0xFFFF));
  result.value = negative ? -magnitude : magnitude;
  return result;
}

// Reads text. It is negative when a minus sign stands anywhere in it (so
// "12-" is -12), except the sign of the leading number's exponent.
NumberText read_cell_number(const char* text);
