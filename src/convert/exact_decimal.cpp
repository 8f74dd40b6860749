/*
 * Turns the bytes of a number field into decimal digits with a power of ten, and those into the
 * nearest double or into plain text. The readers reset the number, collect its digits, take the
 * decimals off the exponent and normalize. Both outputs rely on that normal form, since they know
 * zero by its having no digits. The plain text does not pass through a double, so its digits are
 * not rounded.
 */
#include "convert/exact_decimal.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>

#include "definition/conversion_definition.h"

namespace {

constexpr long kExponentLimit = 100000;  // far beyond any double, as the text reader keeps it

int places_of(uint8_t decimals) { return decimals == kNoDecimals ? 0 : decimals; }

// Drops the leading zeros, and the trailing ones into the exponent.
void normalize(DecimalNumber& number) {
  int first = 0;
  while (first < number.count && number.digits[first] == '0') ++first;
  // Zeros cut from the end raise the exponent, so the value stays the same: 00123400 with exponent
  // -2 becomes 1234 with exponent 0. A number of zeros alone ends with count 0.
  int end = number.count;
  while (end > first && number.digits[end - 1] == '0') --end;
  number.exponent += number.count - end;
  number.count = end - first;
  std::memmove(number.digits, number.digits + first, static_cast<size_t>(number.count));
}

// The bound keeps the digits inside the array; a packed field of 239 bytes gives 477 and fits.
void add_digit(DecimalNumber& number, unsigned digit) {
  if (number.count < static_cast<int>(kMaxDecimalDigits))
    number.digits[number.count++] = static_cast<char>('0' + digit);
}

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

// F1 F2 D3 with 2 decimals gives the digits 123, exponent -2 and, from zone D of the last byte, a
// minus: -1.23.
void zoned_decimal(const unsigned char* bytes, int length, uint8_t decimals, DecimalNumber& number) {
  number = {};
  for (int i = 0; i < length; ++i) add_digit(number, bytes[i] & 0x0Fu);
  number.exponent = -places_of(decimals);
  number.negative = length > 0 && (bytes[length - 1] >> 4) == 0xD;
  normalize(number);
}

void packed_decimal(const unsigned char* bytes, int length, uint8_t decimals, DecimalNumber& number) {
  number = {};
  for (int i = 0; i < length; ++i) {
    add_digit(number, bytes[i] >> 4);
    // The low nibble of the last byte is the sign and not a digit: 12 3D with 1 decimal reads as
    // -12.3.
    if (i < length - 1) add_digit(number, bytes[i] & 0x0Fu);
  }
  number.exponent = -places_of(decimals);
  int sign = length > 0 ? bytes[length - 1] & 0x0F : 0;
  number.negative = sign == 0xD || sign == 0xB;
  normalize(number);
}

void whole_decimal(uint64_t magnitude, bool negative, uint8_t decimals, DecimalNumber& number) {
  number = {};
  // A 64-bit magnitude has at most 20 digits, so 24 characters suffice.
  number.count = static_cast<int>(std::to_chars(number.digits, number.digits + 24, magnitude).ptr - number.digits);
  number.exponent = -places_of(decimals);
  number.negative = negative;
  normalize(number);
}

bool jis_decimal(const unsigned char* text, int length, uint8_t decimals, DecimalNumber& number) {
  number = {};
  int at = 0;
  while (at < length && (text[at] == ' ' || text[at] == '\t')) ++at;
  number.negative = at < length && text[at] == '-';
  if (at < length && (text[at] == '-' || text[at] == '+')) ++at;
  bool anyDigit = false;
  long fraction = 0;
  bool point = false;
  for (; at < length && (is_digit(text[at]) || (text[at] == '.' && !point)); ++at) {
    if (text[at] == '.') {
      point = true;
      continue;
    }
    anyDigit = true;
    add_digit(number, text[at] - '0');
    fraction += point;
  }
  if (!anyDigit) return false;
  long exponent = 0;
  if (at + 1 < length && (text[at] == 'e' || text[at] == 'E')) {
    int sign = at + 1;
    bool negativeExponent = text[sign] == '-';
    int first = sign + (text[sign] == '-' || text[sign] == '+');
    for (int i = first; i < length && is_digit(text[i]); ++i) {
      // Stops growing once the limit is reached, so it stays at or below 999999 and cannot
      // overflow, however many digits follow.
      if (exponent < kExponentLimit) exponent = exponent * 10 + (text[i] - '0');
    }
    if (first < length && is_digit(text[first]) && negativeExponent) exponent = -exponent;
    if (!(first < length && is_digit(text[first]))) exponent = 0;  // "1e" is 1
  }
  // For -12.50e1 with 1 decimal the digits are 1250 and the exponent 1 - 2 - 1 = -2, normalized to
  // 125 and -1: -12.5.
  number.exponent = exponent - fraction - places_of(decimals);
  normalize(number);
  return true;
}

NumberText nearest_number(const DecimalNumber& number) {
  double magnitude = 0.0;
  // Without digits the text would begin with the e and not parse, so zero keeps the magnitude 0.0.
  if (number.count > 0) {
    char text[kMaxDecimalDigits + 24];
    std::memcpy(text, number.digits, static_cast<size_t>(number.count));
    char* end = text + number.count;
    *end++ = 'e';
    end = std::to_chars(end, text + sizeof text, number.exponent).ptr;
    auto [parsed, error] = std::from_chars(text, end, magnitude);
    (void)parsed;
    // Out of range: too large (its digits reach past the point) or too small.
    if (error == std::errc::result_out_of_range) magnitude = number.count + number.exponent > 0 ? DBL_MAX : 0.0;
  }
  // The leading integer of the "%f" text: the whole part, in 32-bit arithmetic.
  auto low32 = static_cast<uint32_t>(std::fmod(std::trunc(magnitude), 4294967296.0));
  // Negation modulo 2^32 gives the two's complement: -5 becomes 4294967291.
  return make_number_text(number.negative ? 0u - low32 : low32, magnitude, number.negative);
}

int write_plain_decimal(std::string_view digits, long exponent, bool negative, char* out) {
  if (digits.empty()) {
    std::memcpy(out, "0", 2);
    return 1;
  }
  auto count = static_cast<long>(digits.size());
  // 12345 with exponent -2 has point 3 and gives 123.45; 123 with exponent -6 has point -3 and
  // gives 0.000123.
  long point = count + exponent;  // digits before the point
  long length = count + (negative ? 1 : 0);
  if (exponent >= 0)
    length += exponent;
  else
    length += point > 0 ? 1 : 2 - point;  // the point, and "0." and the zeros after it
  // Tested before the first byte is written, so out is untouched on -1. The NUL counts too, which
  // leaves at most 511 characters of text.
  if (length + 1 > static_cast<long>(kMaxPlainText)) return -1;
  char* at = out;
  if (negative) *at++ = '-';
  if (exponent >= 0) {
    at = std::copy(digits.begin(), digits.end(), at);
    at = std::fill_n(at, exponent, '0');
  } else if (point > 0) {
    at = std::copy(digits.begin(), digits.begin() + point, at);
    *at++ = '.';
    at = std::copy(digits.begin() + point, digits.end(), at);
  } else {
    *at++ = '0';
    *at++ = '.';
    at = std::fill_n(at, -point, '0');
    at = std::copy(digits.begin(), digits.end(), at);
  }
  *at = '\0';
  return static_cast<int>(at - out);
}
