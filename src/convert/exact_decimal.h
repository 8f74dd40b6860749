// A number field's value as its own decimal digits, for what a double
// cannot say: the nearest double to a value of more than six decimals
// (whose "%f" text would keep six), and the exact digits of a value of more
// than 15 significant digits, which a CSV file shows as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "convert/number_text.h"

// The digits of the longest number field: a packed field of 239 bytes.
inline constexpr size_t kMaxDecimalDigits = 2 * 239;
// The most significant digits a double shows for sure.
inline constexpr int kDoubleDigits = 15;

// digits x 10^exponent, with its sign: digits are '0'..'9', without leading
// or trailing zeros (none at all for 0).
struct DecimalNumber {
  char digits[kMaxDecimalDigits] = {};
  int count = 0;
  long exponent = 0;
  bool negative = false;

  std::string_view significant() const { return {digits, static_cast<size_t>(count)}; }
};

// The value of a zoned, packed, binary or N field that reads as a number,
// scaled down by decimals (kNoDecimals counts as 0), from the digits as the
// field holds them and with the sign its reader gives it (zone D; sign
// nibble B or D; two's complement; a leading minus sign).
void zoned_decimal(const unsigned char* bytes, int length, uint8_t decimals, DecimalNumber& number);
void packed_decimal(const unsigned char* bytes, int length, uint8_t decimals, DecimalNumber& number);
void whole_decimal(uint64_t magnitude, bool negative, uint8_t decimals, DecimalNumber& number);
// text: the N field's bytes up to its end or a NUL; false when they hold no
// number as read_number_text reads one (the rest of the text is not looked at).
bool jis_decimal(const unsigned char* text, int length, uint8_t decimals, DecimalNumber& number);

// What the number cell reads from the "%f" text of the double nearest to
// the number (an infinity: the largest double of its sign).
NumberText nearest_number(const DecimalNumber& number);

// The number in plain decimal notation, its own digits with the point where
// the exponent puts it ("-123456789012345.67", "0.000123", "1200"); written
// to out (room for count + |exponent| + 3 bytes, or kMaxPlainText) with a
// NUL. Returns the length, or -1 when the text would be longer than
// kMaxPlainText.
inline constexpr size_t kMaxPlainText = 512;
int write_plain_decimal(std::string_view digits, long exponent, bool negative, char* out);
