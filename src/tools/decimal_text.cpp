#include "tools/decimal_text.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int64_t kLowest = std::numeric_limits<int32_t>::min();
constexpr int64_t kHighest = std::numeric_limits<int32_t>::max();

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

struct Scan {
  int32_t value = 0;
  size_t end = 0;       // index after the last digit (or where the digits were looked for)
  bool hasDigits = false;
};

// Reads an optional sign and the digits from text[at]; the magnitude stops
// growing past the 32-bit range, so long digit runs cannot overflow.
Scan scan_signed_digits(std::string_view text, size_t at) {
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  Scan scan;
  int64_t magnitude = 0;
  for (; at < text.size() && is_digit(text[at]); ++at) {
    magnitude = std::min(magnitude * 10 + (text[at] - '0'), kHighest + 1);
    scan.hasDigits = true;
  }
  scan.end = at;
  scan.value = static_cast<int32_t>(std::clamp(negative ? -magnitude : magnitude, kLowest, kHighest));
  return scan;
}

}  // namespace

int32_t leading_decimal(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && is_blank(text[at])) ++at;
  return scan_signed_digits(text, at).value;
}

bool whole_decimal(std::string_view text, int32_t& value) {
  Scan scan = scan_signed_digits(text, 0);
  if (!scan.hasDigits || scan.end != text.size()) return false;
  value = scan.value;
  return true;
}
