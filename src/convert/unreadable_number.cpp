#include "convert/unreadable_number.h"

#include <cstring>

namespace {

bool above_nine(unsigned nibble) { return nibble > 9; }

bool unreadable_zoned(const unsigned char* bytes, int length) {
  for (int i = 0; i < length; ++i)
    if (above_nine(bytes[i] & 0x0Fu)) return true;
  return false;
}

bool unreadable_packed(const unsigned char* bytes, int length) {
  for (int i = 0; i < length - 1; ++i)
    if (above_nine(bytes[i] >> 4) || above_nine(bytes[i] & 0x0Fu)) return true;
  unsigned char last = bytes[length - 1];
  return above_nine(last >> 4) || !above_nine(last & 0x0Fu);  // the sign is no digit
}

}  // namespace

bool is_unreadable_number(char typeLetter, const unsigned char* bytes, int length) {
  if (length <= 0) return false;
  if (typeLetter == 'Z') return unreadable_zoned(bytes, length);
  if (typeLetter == 'P') return unreadable_packed(bytes, length);
  return false;
}

int write_unreadable_text(const unsigned char* bytes, int length, char* buffer) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  bool cut = length > kUnreadableBytesShown;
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
