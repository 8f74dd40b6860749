#include "convert/field_value.h"

#include <algorithm>

#include "convert/ebcdic_table.h"
#include "convert/jef_kanji.h"
#include "platform/console.h"

// Every step is one IEEE double operation rounded on its own: the products
// are kept in separate statements so that no compiler fuses them into FMAs.

namespace {

// Moves the decimal point: one multiplication by 0.1 per decimal place, not a
// division by a power of ten; the printed digits depend on it (5 with seven
// places prints as 0.000001, where 5 / 1e7 would print 0.000000).
double scale_down(double value, uint8_t decimals) {
  int places = decimals == kNoDecimals ? 0 : decimals;
  for (int i = 0; i < places; ++i) value = 0.1 * value;
  return value;
}

int write_value(double value, char* buffer) {
  return write_fixed_text(value, buffer, kFieldBufferSize);  // kFieldBufferSize always holds it
}

int report_unknown_type(char typeLetter) {
  unsigned code = static_cast<unsigned char>(typeLetter);
  SAY("エラー：function(convert())で未定義のtype[ %c :%Xx ]があります\n", typeLetter, code);
  return -1;
}

}  // namespace

double zoned_value(const unsigned char* bytes, int length, uint8_t decimals) {
  if (length <= 0) return 0.0;
  double value = 0.0;
  for (int i = 0; i < length; ++i) {
    double shifted = 10.0 * value;
    value = (bytes[i] & 0x0F) + shifted;
  }
  value = scale_down(value, decimals);
  if ((bytes[length - 1] >> 4) == 0xD) value = -1.0 * value;
  return value;
}

double packed_value(const unsigned char* bytes, int length, uint8_t decimals) {
  if (length <= 0) return 0.0;
  double value = 0.0;
  for (int i = 0; i < length - 1; ++i) {
    double shifted = 100.0 * value;
    value = (10 * (bytes[i] >> 4) + (bytes[i] & 0x0F)) + shifted;
  }
  unsigned char last = bytes[length - 1];
  double shifted = 10.0 * value;
  value = (last >> 4) + shifted;
  value = scale_down(value, decimals);
  int sign = last & 0x0F;
  if (sign == 0xD || sign == 0xB) value = -1.0 * value;
  return value;
}

bool zoned_digits(const unsigned char* bytes, int length, DecimalDigits& digits) {
  if (length < 1 || length > 15) return false;  // 15 digits of at most 15 stay below 2^53
  uint64_t magnitude = 0;
  for (int i = 0; i < length; ++i) magnitude = 10 * magnitude + (bytes[i] & 0x0F);
  digits = {magnitude, (bytes[length - 1] >> 4) == 0xD};
  return true;
}

bool packed_digits(const unsigned char* bytes, int length, DecimalDigits& digits) {
  if (length < 1 || length > 8) return false;  // 15 digits, as for zoned_digits
  uint64_t magnitude = 0;
  for (int i = 0; i < length - 1; ++i) magnitude = 100 * magnitude + 10 * (bytes[i] >> 4) + (bytes[i] & 0x0F);
  unsigned char last = bytes[length - 1];
  magnitude = 10 * magnitude + (last >> 4);
  int sign = last & 0x0F;
  digits = {magnitude, sign == 0xD || sign == 0xB};
  return true;
}

bool jis_digits(const unsigned char* bytes, int length, DecimalDigits& digits) {
  int at = 0;
  while (at < length && (bytes[at] == ' ' || bytes[at] == '\t')) ++at;
  bool negative = at < length && bytes[at] == '-';
  if (at < length && (bytes[at] == '-' || bytes[at] == '+')) ++at;
  int first = at;
  uint64_t magnitude = 0;
  for (; at < length && bytes[at] >= '0' && bytes[at] <= '9'; ++at) magnitude = 10 * magnitude + (bytes[at] - '0');
  if (at == first || at - first > 15) return false;
  if (at < length && (bytes[at] == '.' || bytes[at] == 'e' || bytes[at] == 'E')) return false;
  digits = {magnitude, negative};
  return true;
}

// The double sums of zoned_value and packed_value are exact below 2^53, so
// the whole number converted once is the same double.
double digits_value(const DecimalDigits& digits, uint8_t decimals) {
  double value = scale_down(static_cast<double>(digits.magnitude), decimals);
  return digits.negative ? -1.0 * value : value;
}

double jis_number_value(const char* text, uint8_t decimals) {
  return scale_down(read_number_text(text), decimals);
}

double number_value(char typeLetter, char* buffer, int length, uint8_t decimals) {
  length = std::clamp(length, 0, static_cast<int>(kFieldBufferSize) - 1);
  const auto* bytes = reinterpret_cast<const unsigned char*>(buffer);
  switch (typeLetter) {
    case 'N':
      buffer[length] = '\0';
      return jis_number_value(buffer, decimals);
    case 'Z':
      return zoned_value(bytes, length, decimals);
    case 'P':
      return packed_value(bytes, length, decimals);
    default:
      return 0.0;
  }
}

int convert(char typeLetter, char* buffer, int length, uint8_t decimals, const GaijiTable& gaiji) {
  length = std::clamp(length, 0, static_cast<int>(kFieldBufferSize) - 1);
  switch (typeLetter) {
    case 'E':
      return ebcdic_to_jis(buffer, length);
    case 'J':
      return jef_to_sjis(buffer, length, gaiji);
    case 'K':
      buffer[length] = '\0';
      return length;
    case 'N':
    case 'Z':
    case 'P':
      return write_value(number_value(typeLetter, buffer, length, decimals), buffer);
    case 'S':
      return 0;
    default:
      return report_unknown_type(typeLetter);
  }
}
