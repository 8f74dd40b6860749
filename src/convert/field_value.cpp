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

int convert_field(char typeLetter, char* buffer, int length, uint8_t decimals, const GaijiTable& gaiji,
                  const HostCodePage* codePage, int& unmapped) {
  if (codePage == nullptr || (typeLetter != 'E' && typeLetter != 'J'))
    return convert(typeLetter, buffer, length, decimals, gaiji);
  length = std::clamp(length, 0, static_cast<int>(kFieldBufferSize) - 1);
  return host_to_cp932(*codePage, typeLetter == 'J', buffer, length, static_cast<int>(kFieldBufferSize), unmapped);
}
