/*
 * Judges from a number field's raw bytes whether they form a number, a blank or neither, and
 * spells bytes out in hexadecimal for display. The type letter picks the test: zoned and packed
 * bytes are checked here nibble by nibble, while N and R text goes through the shared text
 * grammar, R after conversion from EBCDIC. The zoned and packed tests index the last byte
 * unchecked and rely on number_reading turning away lengths of zero or less.
 */
#include "convert/unreadable_number.h"

#include <algorithm>
#include <cstring>

#include "convert/ebcdic_table.h"
#include "convert/edited_number.h"
#include "definition/conversion_definition.h"

namespace {

bool above_nine(unsigned nibble) { return nibble > 9; }

bool is_zoned_digit(unsigned char byte) {
  return ((byte >> 4) == 0xF || (byte >> 4) == 0x3) && !above_nine(byte & 0x0Fu);
}

// The last byte's zone: F, 3, or a sign (C, D, A, B, E).
bool is_last_zoned_digit(unsigned char byte) {
  unsigned zone = byte >> 4;
  return !above_nine(byte & 0x0Fu) && (zone >= 0xA || zone == 0x3);
}

bool all_bytes(const unsigned char* bytes, int length, unsigned char byte) {
  return std::all_of(bytes, bytes + length, [byte](unsigned char b) { return b == byte; });
}

// Blanks, EBCDIC (40) or of ASCII digits (20), and low-values (00).
bool is_zoned_filler(unsigned char byte) { return byte == 0x40 || byte == 0x20 || byte == 0x00; }

NumberReading zoned_reading(const unsigned char* bytes, int length) {
  if (is_zoned_filler(bytes[0]) && all_bytes(bytes, length, bytes[0])) return NumberReading::Blank;
  int at = 0;
  while (at < length - 1 && is_zoned_filler(bytes[at])) ++at;
  // 40 40 F1 C2 passes: the blanks are skipped, F1 is a digit and C2 ends the number. F1 40 C2
  // fails, since a blank after a digit is no digit.
  for (; at < length - 1; ++at)
    if (!is_zoned_digit(bytes[at])) return NumberReading::Unreadable;
  return is_last_zoned_digit(bytes[length - 1]) ? NumberReading::Number : NumberReading::Unreadable;
}

bool unreadable_packed(const unsigned char* bytes, int length) {
  for (int i = 0; i < length - 1; ++i)
    if (above_nine(bytes[i] >> 4) || above_nine(bytes[i] & 0x0Fu)) return true;
  unsigned char last = bytes[length - 1];
  // 12 3C passes, its last nibble being no digit; 12 34 fails for want of a sign.
  return above_nine(last >> 4) || !above_nine(last & 0x0Fu);  // the sign is no digit
}

}  // namespace

NumberReading number_reading(char typeLetter, const unsigned char* bytes, int length) {
  if (length <= 0) return NumberReading::Number;
  switch (typeLetter) {
    case 'Z': return zoned_reading(bytes, length);
    case 'P': return unreadable_packed(bytes, length) ? NumberReading::Unreadable : NumberReading::Number;
    case 'N': return number_text_form(bytes, length, false).reading;
    case 'R': {
      char text[kMaxFieldLength + 1];
      int shown = std::min(length, kMaxFieldLength);
      ebcdic_to_jis_copy(bytes, text, shown);
      return number_text_form(reinterpret_cast<const unsigned char*>(text), shown, true).reading;
    }
    default: return NumberReading::Number;
  }
}

bool is_unreadable_number(char typeLetter, const unsigned char* bytes, int length) {
  if (typeLetter != 'Z' && typeLetter != 'P' && typeLetter != 'R') return false;
  return number_reading(typeLetter, bytes, length) == NumberReading::Unreadable;
}

int write_unreadable_text(const unsigned char* bytes, int length, char* buffer) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  bool cut = length > kUnreadableBytesShown;
  // 118 bytes shown whole make 239 characters; a field of 119 is cut to 117 bytes, whose 234
  // digits with the X, two quotes and the dots make 240, the most buffer holds before the NUL.
  int shown = cut ? kUnreadableBytesShown - 1 : (length < 0 ? 0 : length);
  char* out = buffer;
  *out++ = 'X';
  *out++ = '\'';
  for (int i = 0; i < shown; ++i) {
    *out++ = kDigits[bytes[i] >> 4];
    *out++ = kDigits[bytes[i] & 0x0F];
  }
  if (cut) {
    std::memcpy(out, "...", 3);
    out += 3;
  }
  *out++ = '\'';
  *out = '\0';
  return static_cast<int>(out - buffer);
}
