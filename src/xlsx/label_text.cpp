#include "xlsx/label_text.h"

#include <cstdint>

#include "platform/cp932.h"

namespace xlsx {
namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr size_t kEscapeLength = 7;  // _xHHHH_
constexpr std::string_view kEscapedUnderscore = "_x005F_";  // the underscore itself, escaped

void append_utf8(std::string& out, char16_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | point >> 6);
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | point >> 12);
    out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

// The character at bytes[at], moving at past it.
char16_t next_character(std::string_view bytes, size_t& at) {
  auto byte = static_cast<unsigned char>(bytes[at++]);
  char16_t point;
  if (cp932::is_lead_byte(byte) && at < bytes.size()) {
    point = cp932::decode_code(static_cast<uint16_t>(byte << 8 | static_cast<unsigned char>(bytes[at++])));
  } else {
    point = byte == 0 ? 0 : cp932::decode_code(byte);
  }
  return point == 0 && byte != 0 ? kReplacement : point;
}

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// True when text holds an escape of the form _xHHHH_ at at.
bool is_escape_at(std::string_view text, size_t at) {
  if (text.size() - at < kEscapeLength || text[at] != '_' || text[at + 1] != 'x' || text[at + 6] != '_') return false;
  for (size_t i = 2; i < 6; ++i)
    if (!is_hex_digit(text[at + i])) return false;
  return true;
}

}  // namespace

void label_text_to_utf8(std::string_view bytes, std::string& utf8) {
  utf8.clear();
  for (size_t at = 0; at < bytes.size();) {
    char16_t point = next_character(bytes, at);
    if (point == u'_' && is_escape_at(bytes, at - 1)) utf8 += kEscapedUnderscore;
    else append_utf8(utf8, point);
  }
}

}  // namespace xlsx
