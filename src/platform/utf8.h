// Strict UTF-8 reading: the well-formed sequences of the Unicode standard
// only (no overlong forms, no surrogates, nothing above U+10FFFF).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

inline constexpr int32_t kNotUtf8 = -1;  // the byte at `at` starts no well-formed sequence
inline constexpr int32_t kCutUtf8 = -2;  // a sequence that the end of text cuts short

namespace utf8_detail {

// The range the second byte of a sequence may take after this first byte;
// the narrow ranges keep out overlong forms, surrogates and code points past
// U+10FFFF. Every later byte is 0x80 to 0xBF.
struct Lead {
  size_t length;  // bytes of the whole sequence; 0 for no first byte
  unsigned char low;
  unsigned char high;
};

constexpr Lead lead_of(unsigned char first) {
  if (first < 0x80) return {1, 0, 0};
  if (first >= 0xC2 && first <= 0xDF) return {2, 0x80, 0xBF};
  if (first == 0xE0) return {3, 0xA0, 0xBF};
  if (first == 0xED) return {3, 0x80, 0x9F};
  if (first >= 0xE1 && first <= 0xEF) return {3, 0x80, 0xBF};
  if (first == 0xF0) return {4, 0x90, 0xBF};
  if (first >= 0xF1 && first <= 0xF3) return {4, 0x80, 0xBF};
  if (first == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

}  // namespace utf8_detail

// Reads the sequence at text[at]: its code point, moving at past it, or
// kNotUtf8 (at moved past the one byte) or kCutUtf8 (at left where it was).
// Usable at compile time, for the console texts of the sources.
constexpr int32_t read_utf8(std::string_view text, size_t& at) {
  auto first = static_cast<unsigned char>(text[at]);
  utf8_detail::Lead lead = utf8_detail::lead_of(first);
  if (lead.length == 1) return text[at++];
  if (lead.length == 0) {
    ++at;
    return kNotUtf8;
  }
  int32_t point = first & (0x7F >> lead.length);
  for (size_t i = 1; i < lead.length; ++i) {
    if (at + i >= text.size()) return kCutUtf8;
    auto next = static_cast<unsigned char>(text[at + i]);
    unsigned char low = i == 1 ? lead.low : 0x80;
    unsigned char high = i == 1 ? lead.high : 0xBF;
    if (next < low || next > high) {
      ++at;
      return kNotUtf8;
    }
    point = point << 6 | (next & 0x3F);
  }
  at += lead.length;
  return point;
}

// True when text starts with the UTF-8 byte-order mark EF BB BF.
constexpr bool starts_with_utf8_bom(std::string_view text) { return text.substr(0, 3) == "\xEF\xBB\xBF"; }
inline constexpr size_t kUtf8BomLength = 3;
