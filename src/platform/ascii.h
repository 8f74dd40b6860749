// Letter case of the ASCII letters only: Shift-JIS bytes and every other
// sign stay as they are.
#pragma once

#include <cstddef>
#include <string_view>

// c with a to z made upper case; every other byte unchanged.
constexpr char to_upper_ascii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// True when the two texts are the same but for the case of ASCII letters.
constexpr bool equal_ignoring_case(std::string_view first, std::string_view second) {
  if (first.size() != second.size()) return false;
  for (size_t i = 0; i < first.size(); ++i) {
    if (to_upper_ascii(first[i]) != to_upper_ascii(second[i])) return false;
  }
  return true;
}

// True when text ends in end, but for the case of ASCII letters.
constexpr bool ends_with_ignoring_case(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && equal_ignoring_case(text.substr(text.size() - end.size()), end);
}
