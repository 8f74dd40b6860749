#include "convert/edited_number.h"

#include <algorithm>
#include <cstring>

namespace {

bool is_blank(unsigned char c) { return c == ' ' || c == '\t'; }
bool is_ascii_digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool is_sign(unsigned char c) { return c == '+' || c == '-'; }
bool is_currency(unsigned char c) { return c == '$' || c == '\\'; }

// Digits with at most one point, at least one digit; then an optional
// exponent with digits. Returns the end of what it took, or nullptr.
const unsigned char* scan_number(const unsigned char* at, const unsigned char* end) {
  int digits = 0;
  bool point = false;
  for (; at < end && (is_ascii_digit(*at) || (*at == '.' && !point)); ++at) {
    point = point || *at == '.';
    digits += *at != '.';
  }
  if (digits == 0) return nullptr;
  if (at == end || (*at != 'e' && *at != 'E')) return at;
  ++at;
  if (at < end && is_sign(*at)) ++at;
  const unsigned char* exponent = at;
  while (at < end && is_ascii_digit(*at)) ++at;
  return at == exponent ? nullptr : at;
}

int digits_at(const unsigned char* at, const unsigned char* end) {
  int count = 0;
  while (at + count < end && is_ascii_digit(at[count])) ++count;
  return count;
}

// 1 to 3 digits, one or more groups of a comma and three digits, then an
// optional point and digits. Returns the end of what it took, or nullptr.
const unsigned char* scan_grouped(const unsigned char* at, const unsigned char* end) {
  int lead = digits_at(at, end);
  if (lead < 1 || lead > 3) return nullptr;
  at += lead;
  int groups = 0;
  for (; at < end && *at == ','; ++groups) {
    if (digits_at(at + 1, end) != 3) return nullptr;
    at += 4;
  }
  if (groups == 0) return nullptr;
  if (at < end && *at == '.') at += 1 + digits_at(at + 1, end);
  return at;
}

// A text's parts: its number's mantissa and exponent from begin to end.
struct TextParts {
  NumberTextForm form;
  const unsigned char* begin = nullptr;
  const unsigned char* end = nullptr;
  bool negative = false;
};

// Takes a sign after the digits off the end: -, +, CR or DB.
void take_trailing_sign(TextParts& parts) {
  const unsigned char* end = parts.end;
  if (end - parts.begin >= 2 && (std::memcmp(end - 2, "CR", 2) == 0 || std::memcmp(end - 2, "DB", 2) == 0)) {
    parts.end -= 2;
    parts.negative = true;
  } else if (end > parts.begin && is_sign(end[-1])) {
    parts.negative = end[-1] == '-';
    --parts.end;
  } else {
    return;
  }
  parts.form.edited = true;
}

TextParts text_parts(const unsigned char* bytes, int length, bool currency) {
  TextParts parts;
  const unsigned char* begin = bytes;
  const unsigned char* end = std::find(bytes, bytes + length, '\0');  // the text ends at a NUL
  while (begin < end && is_blank(*begin)) ++begin;
  while (end > begin && is_blank(end[-1])) --end;
  if (begin == end) {
    parts.form.reading = NumberReading::Blank;
    return parts;
  }
  bool leadingSign = is_sign(*begin);
  if (leadingSign) parts.negative = *begin++ == '-';
  if (currency && begin < end && is_currency(*begin)) {
    ++begin;
    parts.form.edited = true;
  }
  parts.begin = begin;
  parts.end = end;
  if (!leadingSign) take_trailing_sign(parts);
  const unsigned char* after = scan_number(parts.begin, parts.end);
  if (after != parts.end) {
    after = scan_grouped(parts.begin, parts.end);
    parts.form.edited = true;
  }
  parts.form.reading = after == parts.end ? NumberReading::Number : NumberReading::Unreadable;
  parts.form.hasPoint = std::find(parts.begin, parts.end, '.') != parts.end;
  return parts;
}

}  // namespace

NumberTextForm number_text_form(const unsigned char* bytes, int length, bool currency) {
  return text_parts(bytes, length, currency).form;
}

int plain_number_text(const unsigned char* bytes, int length, bool currency, char* plain) {
  TextParts parts = text_parts(bytes, length, currency);
  char* out = plain;
  if (parts.negative) *out++ = '-';
  for (const unsigned char* at = parts.begin; at < parts.end; ++at)
    if (*at != ',') *out++ = static_cast<char>(*at);
  *out = '\0';
  return static_cast<int>(out - plain);
}
