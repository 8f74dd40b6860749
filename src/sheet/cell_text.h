// Texts on their way into cells: trailing blanks, label length, and the
// number that a number text holds. All work in place or read only; none
// allocates.
#pragma once

#include <cstddef>
#include <cstdint>

// Removes trailing blanks in place: half-width spaces and Shift-JIS
// ideographic spaces (81 40). Characters are read from the start, so the
// 40 of a two-byte character ending in 81 40's bytes is never taken for
// half of a blank. Returns the new length.
size_t trim_right(char* text);

// The longest start of text, at most limit bytes, that does not split a
// Shift-JIS two-byte character.
size_t cut_at_character(const char* text, size_t length, size_t limit);

// Removes every comma in place, closing the gaps. Returns the new length.
size_t remove_commas(char* text);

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
// sign stands in it (the exponent's aside).
NumberText make_number_text(uint32_t leadingInteger, double magnitude, bool negative);

// Reads text. It is negative when a minus sign stands anywhere in it (so
// "12-" is -12), except the sign of the leading number's exponent.
NumberText read_cell_number(const char* text);
