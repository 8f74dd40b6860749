#include "convert/national_text.h"

#include <algorithm>

#include "convert/geta_mark.h"
#include "platform/cp932.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kNotACharacter = 0x110000;  // what a lone surrogate or an odd byte reads as

bool is_high_surrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The character at bytes[at], moving at past its two or four bytes.
char32_t next_point(const unsigned char* bytes, int length, int& at) {
  if (at + 1 >= length) {
    at = length;
    return kNotACharacter;
  }
  char32_t unit = static_cast<char32_t>(bytes[at] << 8 | bytes[at + 1]);
  at += 2;
  if (unit == 0) return U' ';
  if (is_low_surrogate(unit)) return kNotACharacter;
  if (!is_high_surrogate(unit)) return unit;
  if (at + 1 >= length) return kNotACharacter;
  char32_t low = static_cast<char32_t>(bytes[at] << 8 | bytes[at + 1]);
  if (!is_low_surrogate(low)) return kNotACharacter;
  at += 2;
  return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
}

// Writes the CP932 code of point at out (one or two bytes, or the geta
// mark); the bytes written.
int put_cp932(char32_t point, char* out, bool& unmapped) {
  int32_t code = point < kNotACharacter ? cp932::encode_code_point(point) : -1;
  if (code < 0) {
    unmapped = true;
    code = kGetaCode;
  }
  if (code < 0x100) {
    out[0] = static_cast<char>(code);
    return 1;
  }
  out[0] = static_cast<char>(code >> 8);
  out[1] = static_cast<char>(code & 0xFF);
  return 2;
}

}  // namespace

NationalReading national_text(char* buffer, int length, std::string* utf8) {
  // An odd last byte's geta mark may end one byte past the field, its NUL after it.
  length = std::clamp(length, 0, static_cast<int>(kFieldBufferSize) - 2);
  const auto* bytes = reinterpret_cast<const unsigned char*>(buffer);
  if (utf8) utf8->clear();
  bool unmapped = false;
  int written = 0;
  // Each character takes two or four bytes and gives at most two: the
  // text is written behind where it is read.
  for (int at = 0; at < length;) {
    char32_t point = next_point(bytes, length, at);
    written += put_cp932(point, buffer + written, unmapped);
    if (utf8) cp932::append_utf8(*utf8, point < kNotACharacter ? point : kReplacement);
  }
  buffer[written] = '\0';
  return {written, unmapped ? ValueFlaw::UnmappedKanji : ValueFlaw::None};
}
