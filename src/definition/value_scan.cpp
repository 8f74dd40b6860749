/*
 * Scans numbers and words without copying: a scanner keeps one pointer into the caller's text and
 * moves it past what it reads. Words are views into that text, so it must outlive both the scanner
 * and the words. Numbers from either entry point go through one digit loop that caps them.
 */
#include "definition/value_scan.h"

#include "definition/letters.h"

namespace {

bool is_white_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Reads the digits at text[at...], moving at past them; the value is held
// at kNumberBound.
int64_t read_digits(std::string_view text, size_t& at) {
  int64_t value = 0;
  for (; at < text.size() && is_digit(text[at]); ++at) {
    value = value * 10 + (text[at] - '0');
    // Capping at every digit keeps the next step near 10^13 at most, well inside 64 bits; the
    // remaining digits are still consumed.
    if (value > kNumberBound) value = kNumberBound;
  }
  return value;
}

}  // namespace

bool ValueScanner::read_number(int64_t& value) {
  while (is_white_space(*at_)) ++at_;
  std::string_view rest(at_);
  size_t at = rest[0] == '+' || rest[0] == '-' ? 1 : 0;
  // On failure the position is past the white space but still before a lone sign, so a following
  // read_word would return that sign.
  if (at >= rest.size() || !is_digit(rest[at])) return false;
  int64_t magnitude = read_digits(rest, at);
  value = rest[0] == '-' ? -magnitude : magnitude;
  at_ += at;
  return true;
}

bool ValueScanner::read_word(std::string_view& word) {
  while (is_white_space(*at_)) ++at_;
  const char* start = at_;
  while (*at_ != '\0' && !is_white_space(*at_)) ++at_;
  word = std::string_view(start, static_cast<size_t>(at_ - start));
  return !word.empty();
}

int scan_values(ValueScanner& scanner, std::initializer_list<ScanTarget> targets) {
  int read = 0;
  for (const ScanTarget& target : targets) {
    bool ok = std::holds_alternative<int64_t*>(target) ? scanner.read_number(*std::get<int64_t*>(target))
                                                       : scanner.read_word(*std::get<std::string_view*>(target));
    // Targets from the failed number onward keep their old values, so callers must go by the
    // count.
    if (!ok) break;
    ++read;
  }
  return read;
}

int64_t leading_number(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  bool negative = at < text.size() && text[at] == '-';
  // A sign without digits gives 0, the same as "0"; "-12x" gives -12.
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  int64_t magnitude = read_digits(text, at);
  return negative ? -magnitude : magnitude;
}
