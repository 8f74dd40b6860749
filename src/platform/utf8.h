// Strict UTF-8 reading: the well-formed sequences of the Unicode standard
// only (no overlong forms, no surrogates, nothing above U+10FFFF).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

inline constexpr int32_t kNotUtf8 = -1;  // the byte at `at` starts no well-formed sequence
inline constexpr int32_t kCutUtf8 = -2;  // a sequence that the end of text cuts short

// Reads the sequence at text[at]: its code point, moving at past it, or
// kNotUtf8 (at moved past the one byte) or kCutUtf8 (at left where it was).
int32_t read_utf8(std::string_view text, size_t& at);

// True when text starts with the UTF-8 byte-order mark EF BB BF.
constexpr bool starts_with_utf8_bom(std::string_view text) { return text.substr(0, 3) == "\xEF\xBB\xBF"; }
inline constexpr size_t kUtf8BomLength = 3;
