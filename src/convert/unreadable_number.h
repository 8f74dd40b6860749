// Number bytes that are no number, and number fields of blanks.
//
// A zoned field is one number when every byte before the last is a zoned
// digit (zone F, or zone 3: an ASCII digit), blanks (40, or 20 before
// ASCII digits) and low-values (00) standing only before the first digit,
// and the last byte holds a digit 0-9 under zone F, C, D, A, B, E or 3. A packed field is one number
// when every digit nibble is 0-9 and the last nibble, the sign, is not. A
// zoned or packed field that is no number is shown as its bytes in
// hexadecimal, X'40404040', and given no value.
//
// An N field is one number when its text is one by the grammar of number
// texts (convert/edited_number.h): a sign before or after the digits (-,
// +, CR, DB), digits with at most one point or grouped by commas, an
// exponent; any other text that is not blank is no number, and is shown as
// itself.
//
// A zoned field wholly of blanks (40 or 20) or wholly of low-values, and an N field
// whose text is blank, read as 0 and are counted as blank numbers.
#pragma once

#include <cstddef>

// The longest text a label cell holds.
inline constexpr int kMaxUnreadableText = 240;
// Bytes shown whole; a longer field shows this many less one, then "...".
inline constexpr int kUnreadableBytesShown = (kMaxUnreadableText - 3) / 2;

// How the bytes of a number field read.
enum class NumberReading {
  Number,      // one number, read as it always was
  Blank,       // blanks (or low-values, or an empty N text): 0, counted
  Unreadable,  // no number
};

// The reading of the length bytes of a Z, P, N or R field (typeLetter 'Z',
// 'P', 'N', 'R': an R field's EBCDIC text in JIS8 read as an N text, a
// currency sign allowed); Number for any other letter and for an empty field.
NumberReading number_reading(char typeLetter, const unsigned char* bytes, int length);

// True when the length bytes of a Z field (typeLetter 'Z'), P field ('P')
// or R field ('R') are no number (number_reading Unreadable). False for any other letter,
// for an empty field and for a zoned field of blanks or low-values.
bool is_unreadable_number(char typeLetter, const unsigned char* bytes, int length);

// Writes the bytes as X'F14BF2C3' (upper-case digits) and a NUL into buffer,
// which holds kMaxUnreadableText + 1 bytes. A field longer than
// kUnreadableBytesShown bytes shows its first kUnreadableBytesShown - 1
// bytes and then "...": X'F1F2...'. Returns the text's length.
int write_unreadable_text(const unsigned char* bytes, int length, char* buffer);
