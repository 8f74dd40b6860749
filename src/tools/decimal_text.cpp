#include "tools/decimal_text.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "definition/letters.h"
#include "definition/value_scan.h"

namespace {

// The parameter file's string-to-integer reading, held at the 32-bit limits.
int32_t to_int32(std::string_view text) {
  constexpr int64_t kLowest = std::numeric_limits<int32_t>::min();
  constexpr int64_t kHighest = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::clamp(leading_number(text), kLowest, kHighest));
}

}  // namespace

int32_t leading_decimal(std::string_view text) {
  // The C library's conversion skips every kind of white space first.
  size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  return to_int32(text.substr(at));
}

bool whole_decimal(std::string_view text, int32_t& value) {
  size_t at = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  if (at == text.size()) return false;
  for (size_t i = at; i < text.size(); ++i) {
    if (!is_digit(text[i])) return false;
  }
  value = to_int32(text);
  return true;
}
