#include "convert/number_text.h"

#include <cfloat>
#include <charconv>
#include <cmath>

namespace {

constexpr long kExponentLimit = 100000;  // far beyond any double; keeps the sum from overflowing

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The extent of a number text after its sign, and the decimal magnitude m of
// its value (10^(m-1) <= |value| < 10^m), which tells overflow from underflow.
struct DecimalSpan {
  const char* end = nullptr;
  const char* exponentSign = nullptr;
  bool hasDigits = false;
  long magnitude = 0;
};

// Digits with an optional decimal point.
DecimalSpan scan_mantissa(const char* p) {
  DecimalSpan span;
  long integerDigits = 0;
  long fractionZeros = 0;
  bool significant = false;
  for (; is_digit(*p); ++p) {
    significant = significant || *p != '0';
    if (significant) ++integerDigits;
    span.hasDigits = true;
  }
  if (*p == '.') {
    for (++p; is_digit(*p); ++p) {
      if (!significant && *p == '0') ++fractionZeros;
      significant = significant || *p != '0';
      span.hasDigits = true;
    }
  }
  span.end = p;
  span.magnitude = integerDigits > 0 ? integerDigits : -fractionZeros;
  return span;
}

// An exponent after the mantissa is taken only when it has digits ("1e" is 1).
void scan_exponent(DecimalSpan& span) {
  const char* p = span.end;
  if (*p != 'e' && *p != 'E') return;
  ++p;
  const char* sign = p;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if (!is_digit(*p)) return;
  if (p != sign) span.exponentSign = sign;
  long exponent = 0;
  for (; is_digit(*p); ++p) {
    if (exponent < kExponentLimit) exponent = exponent * 10 + (*p - '0');
  }
  span.magnitude += negative ? -exponent : exponent;
  span.end = p;
}

bool is_blank_or_tab(char c) { return c == ' ' || c == '\t'; }

// The integer at the start of text, in wrapping 32-bit arithmetic.
uint32_t leading_integer32(const char* at) {
  while (is_blank_or_tab(*at)) ++at;
  bool minus = *at == '-';
  if (*at == '-' || *at == '+') ++at;
  uint32_t value = 0;
  for (; is_digit(*at); ++at) value = value * 10u + static_cast<uint32_t>(*at - '0');
  return minus ? 0u - value : value;
}

bool has_minus_sign(const char* text, const char* exceptAt) {
  for (const char* at = text; *at != '\0'; ++at)
    if (*at == '-' && at != exceptAt) return true;
  return false;
}

}  // namespace

double read_number_text(const char* text, const char** exponentSign) {
  if (exponentSign) *exponentSign = nullptr;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  DecimalSpan span = scan_mantissa(p);
  if (!span.hasDigits) return 0.0;
  scan_exponent(span);
  if (exponentSign) *exponentSign = span.exponentSign;
  // from_chars rounds correctly, as strtod does, and knows no locale.
  double value = 0.0;
  if (std::from_chars(p, span.end, value).ec == std::errc::result_out_of_range) {
    value = span.magnitude > 0 ? HUGE_VAL : 0.0;
  }
  return negative ? -value : value;
}

int write_fixed_text(double value, char* buffer, size_t capacity) {
  if (capacity == 0) return -1;
  if (std::isinf(value)) value = std::copysign(DBL_MAX, value);
  // to_chars with a precision gives printf's digits (exact, ties to even).
  auto [end, error] = std::to_chars(buffer, buffer + capacity - 1, value, std::chars_format::fixed, 6);
  if (error != std::errc{}) {
    buffer[0] = '\0';
    return -1;
  }
  *end = '\0';
  return static_cast<int>(end - buffer);
}

NumberText read_cell_number(const char* text) {
  const char* exponentSign = nullptr;
  double magnitude = std::fabs(read_number_text(text, &exponentSign));
  return make_number_text(leading_integer32(text), magnitude, has_minus_sign(text, exponentSign));
}
