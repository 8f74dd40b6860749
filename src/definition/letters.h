// Letters of the parameter file: keywords, type and format letters and flags
// are compared after upper-casing a to z only, so Shift-JIS bytes and other
// signs never change.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/ascii.h"

constexpr bool is_upper_letter(char c) { return c >= 'A' && c <= 'Z'; }

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// True when text begins with word, compared after upper-casing text; word
// is written upper case. A text shorter than word does not begin with it.
constexpr bool begins_with_word(const char* text, std::string_view word) {
  for (size_t i = 0; i < word.size(); ++i) {
    if (text[i] == '\0' || to_upper_ascii(text[i]) != word[i]) return false;
  }
  return true;
}
