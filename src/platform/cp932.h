// CP932 (Microsoft's Shift-JIS): the program's console and worksheet code.
//
// Console texts are written as readable UTF-8 in the sources and turned into
// CP932 bytes at compile time by SJ(); the mapping tables are generated from
// iconv when the program is built. A text with a character outside CP932
// does not compile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/utf8.h"

namespace cp932 {

struct EncodeEntry {
  char32_t codePoint;
  uint16_t code;  // below 0x100: one byte; else lead byte << 8 | trail byte
};

inline constexpr EncodeEntry kEncodeTable[] = {
#include "cp932_encode_table.inc"
};

// The CP932 code of a code point, or -1 when CP932 has none.
constexpr int32_t encode_code_point(char32_t point) {
  if (point < 0x80) return static_cast<int32_t>(point);
  size_t low = 0;
  size_t high = sizeof kEncodeTable / sizeof kEncodeTable[0];
  while (low < high) {
    size_t middle = (low + high) / 2;
    if (kEncodeTable[middle].codePoint < point)
      low = middle + 1;
    else
      high = middle;
  }
  if (low < sizeof kEncodeTable / sizeof kEncodeTable[0] && kEncodeTable[low].codePoint == point)
    return kEncodeTable[low].code;
  return -1;
}

// Number of CP932 bytes of a UTF-8 text; -1 when a character has no code.
constexpr long encoded_length(std::string_view utf8) {
  long length = 0;
  for (size_t at = 0; at < utf8.size();) {
    int32_t point = read_utf8(utf8, at);
    if (point < 0) return -1;
    int32_t code = encode_code_point(static_cast<char32_t>(point));
    if (code < 0) return -1;
    length += code < 0x100 ? 1 : 2;
  }
  return length;
}

// A NUL-terminated CP932 text made at compile time.
template <size_t Length>
struct EncodedText {
  char bytes[Length + 1] = {};
  constexpr const char* c_str() const { return bytes; }
};

template <size_t Length>
consteval EncodedText<Length> encode_literal(std::string_view utf8) {
  EncodedText<Length> text;
  size_t out = 0;
  for (size_t at = 0; at < utf8.size();) {
    int32_t code = encode_code_point(static_cast<char32_t>(read_utf8(utf8, at)));
    if (code >= 0x100) text.bytes[out++] = static_cast<char>(code >> 8);
    text.bytes[out++] = static_cast<char>(code & 0xFF);
  }
  return text;
}

// Run-time conversions, for tests and readers of worksheets.
// UTF-8 to CP932; characters without a code, and bytes that start no
// well-formed sequence, become '?'.
std::string from_utf8(std::string_view utf8);
// CP932 to UTF-8; bytes without a mapping become U+FFFD.
std::string to_utf8(std::string_view bytes);
// Appends bytes to out as to_utf8 decodes them, without a string of its own.
void append_as_utf8(std::string& out, std::string_view bytes);
// The most UTF-8 bytes one CP932 byte gives: a byte or a pair of them is one
// character below U+10000.
inline constexpr size_t kMostUtf8PerByte = 3;
// Writes bytes at to as to_utf8 decodes them, into room for
// kMostUtf8PerByte x bytes.size() bytes; returns the end of what it wrote.
char* write_as_utf8(char* to, std::string_view bytes);
// The code point of the character at bytes[at], moving at past it (two bytes
// for a lead byte with its trail); U+FFFD when CP932 does not map it. A
// lead byte whose pair is no character is U+FFFD alone when the byte after
// it is ASCII, which is then read on its own (the WHATWG Shift_JIS decoder).
char16_t next_character(std::string_view bytes, size_t& at);
// Appends the UTF-8 form of a Unicode code point (one to four bytes).
void append_utf8(std::string& out, char32_t point);
// The code point of one CP932 code (as in EncodeEntry::code), 0 when unmapped.
char16_t decode_code(uint16_t code);
// True for the first byte of a two-byte CP932 code.
constexpr bool is_lead_byte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

}  // namespace cp932

// The CP932 bytes of a UTF-8 string literal, as a const char*, made at
// compile time.
#define SJ(literal)                                                                                   \
  ([]() -> const char* {                                                                              \
    static_assert(::cp932::encoded_length(literal) >= 0, "text has a character outside CP932");      \
    static constexpr auto encoded =                                                                   \
        ::cp932::encode_literal<static_cast<size_t>(::cp932::encoded_length(literal))>(literal);      \
    return encoded.c_str();                                                                           \
  }())

// A UTF-8 string literal as it is when utf8 holds, else its CP932 bytes.
#define SPELLED(utf8, literal) ((utf8) ? (literal) : SJ(literal))
