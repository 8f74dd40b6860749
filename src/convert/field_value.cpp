#include "convert/field_value.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "convert/ebcdic_table.h"
#include "convert/jef_kanji.h"
#include "convert/national_text.h"
#include "convert/unreadable_number.h"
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

// A K field's text as it stands, a zero byte (never part of a Shift-JIS
// character) made a blank so that the text goes on to the field's end.
int jis_text(char* buffer, int length) {
  std::replace(buffer, buffer + length, '\0', ' ');
  buffer[length] = '\0';
  return length;
}

// A text of written bytes in which getaMarks characters became 〓.
FieldText kanji_result(int written, int getaMarks) {
  return {written, getaMarks > 0 ? ValueFlaw::UnmappedKanji : ValueFlaw::None};
}

// An E field's JIS8 text; bytes without a character became blanks.
FieldText ebcdic_text(char* buffer, int length) {
  int noCharacter = 0;
  int written = ebcdic_to_jis(buffer, length, noCharacter);
  return {written, noCharacter > 0 ? ValueFlaw::UnassignedEbcdic : ValueFlaw::None};
}

FieldText kanji_text(char* buffer, int length, const GaijiTable& gaiji) {
  int getaMarks = 0;
  int written = jef_to_sjis(buffer, length, gaiji, &getaMarks);
  return kanji_result(written, getaMarks);
}

// A text field of a host code page: mixed text (E) or pure double-byte
// text (J), 〓 for each character without a CP932 form.
FieldText host_text(const HostCodePage& codePage, bool pureDbcs, char* buffer, int length) {
  int getaMarks = 0;
  int written = host_to_cp932(codePage, pureDbcs, buffer, length, static_cast<int>(kFieldBufferSize), getaMarks);
  return kanji_result(written, getaMarks);
}

// The "%f" text of a number field's value, or the hexadecimal text of bytes
// that are no number.
FieldText number_text(char typeLetter, char* buffer, int length, uint8_t decimals) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(buffer);
  if (is_unreadable_number(typeLetter, bytes, length)) return unreadable_number_text(buffer, length);
  return {write_value(number_value(typeLetter, buffer, length, decimals), buffer), ValueFlaw::None};
}

int report_unknown_type(char typeLetter) {
  unsigned code = static_cast<unsigned char>(typeLetter);
  SAY("エラー：function(convert())で未定義のtype[ %c :%Xx ]があります\n", typeLetter, code);
  return -1;
}

}  // namespace

FieldText unreadable_number_text(char* buffer, int length) {
  length = std::clamp(length, 0, static_cast<int>(kFieldBufferSize) - 1);
  unsigned char raw[kFieldBufferSize];
  std::memcpy(raw, buffer, static_cast<size_t>(length));
  return {write_unreadable_text(raw, length, buffer), ValueFlaw::UnreadableNumber};
}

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

double binary_value(const unsigned char* bytes, int length, uint8_t decimals, bool isSigned) {
  if (length <= 0) return 0.0;
  int first = std::max(0, length - kMaxBinaryLength);
  uint64_t bits = 0;
  for (int i = first; i < length; ++i) bits = bits << 8 | bytes[i];
  int width = 8 * (length - first);
  bool negative = isSigned && (bytes[first] & 0x80) != 0;
  uint64_t mask = width == 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1;
  uint64_t magnitude = negative ? (~bits + 1) & mask : bits;
  // The digits as zoned bytes: an ASCII digit's low nibble is the digit, and
  // zone D makes the value negative.
  char digits[24] = {};
  int count = static_cast<int>(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
  if (negative) digits[count - 1] = static_cast<char>(0xD0 | (digits[count - 1] & 0x0F));
  return zoned_value(reinterpret_cast<const unsigned char*>(digits), count, decimals);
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
    case 'B':
    case 'U':
      return binary_value(bytes, length, decimals, typeLetter == 'B');
    default:
      return 0.0;
  }
}

FieldText convert_field(char typeLetter, char* buffer, int length, uint8_t decimals, const GaijiTable& gaiji,
                        const HostCodePage* codePage) {
  length = std::clamp(length, 0, static_cast<int>(kFieldBufferSize) - 1);
  if (codePage != nullptr && (typeLetter == 'E' || typeLetter == 'J'))
    return host_text(*codePage, typeLetter == 'J', buffer, length);
  switch (typeLetter) {
    case 'E':
      return ebcdic_text(buffer, length);
    case 'J':
      return kanji_text(buffer, length, gaiji);
    case 'K':
      return {jis_text(buffer, length)};
    case 'W':
      return national_text(buffer, length);
    case 'N':
    case 'Z':
    case 'P':
    case 'B':
    case 'U':
      return number_text(typeLetter, buffer, length, decimals);
    case 'S':
      return {0};
    default:
      return {report_unknown_type(typeLetter)};
  }
}

