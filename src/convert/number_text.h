// Decimal number texts: the reader used for N fields and number cells, and
// the "%f" writer. Both follow the C locale's rules whatever the locale is
// (a point as decimal point, no grouping).
#pragma once

#include <cstddef>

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
