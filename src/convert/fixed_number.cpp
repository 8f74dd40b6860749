#include "convert/fixed_number.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "definition/conversion_definition.h"

// The "%f" text of a finite value is its exact binary value rounded to six
// decimals, ties to even. Written as n / 10^6 with a whole n, the text reads
// back as the double nearest to n / 10^6, and while n < 2^53 that is the
// correctly rounded quotient double(n) / 1e6. Its leading integer is the
// text's integer part, n / 10^6; the text has a minus sign exactly when the
// value's sign bit is set (-0.0 and tiny negatives print "-0.000000").

namespace {

__extension__ using Wide = unsigned __int128;

constexpr double kTwo33 = 8589934592.0;                 // fractions below: n < 2^33 * 10^6 < 2^53
constexpr double kTwo64 = 18446744073709551616.0;       // whole numbers below fit 64 bits
constexpr uint64_t kMicros = 1000000;

// |value| rounded to whole millionths, ties to even, exactly; |value| < 2^33.
uint64_t round_to_micros(double magnitude) {
  int exponent = 0;
  double fraction = std::frexp(magnitude, &exponent);    // magnitude = fraction * 2^exponent
  auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));  // exact: 53 bits
  int shift = 53 - exponent;                             // magnitude = mantissa / 2^shift, shift >= 20
  if (shift >= 100) return 0;                            // below 2^-27 of a millionth's half
  Wide scaled = Wide{mantissa} * kMicros;                // < 2^73
  auto whole = static_cast<uint64_t>(scaled >> shift);
  Wide rest = scaled - (Wide{whole} << shift);
  Wide half = Wide{1} << (shift - 1);
  if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
  return whole;
}

uint32_t leading_integer(uint64_t integerPart, bool negative) {
  auto low32 = static_cast<uint32_t>(integerPart);
  return negative ? 0u - low32 : low32;
}

}  // namespace

bool read_fixed_number(double value, NumberText& number) {
  bool negative = std::signbit(value);
  double magnitude = std::fabs(value);
  if (std::isnan(magnitude)) return false;
  if (std::isinf(magnitude)) magnitude = DBL_MAX;  // written as the largest double
  if (!(magnitude < kTwo64)) {
    // A whole number of 20 digits or more: its text's digits are the
    // value's own, read back exactly; the leading integer wraps in 32 bits.
    auto low32 = static_cast<uint32_t>(std::fmod(magnitude, 4294967296.0));
    number = make_number_text(negative ? 0u - low32 : low32, magnitude, negative);
    return true;
  }
  if (magnitude == std::trunc(magnitude)) {
    // "<digits>.000000": the digits are the value's own, read back exactly.
    number = make_number_text(leading_integer(static_cast<uint64_t>(magnitude), negative), magnitude, negative);
    return true;
  }
  if (!(magnitude < kTwo33)) return false;
  uint64_t micros = round_to_micros(magnitude);
  double read = static_cast<double>(micros) / 1e6;
  number = make_number_text(leading_integer(micros / kMicros, negative), read, negative);
  return true;
}

// The scaled value carries at most 6 rounding errors of 2^-53 relative, far
// below half a millionth while the quotient stays under 10^8: its "%f" text
// is the quotient itself, n / 10^decimals with trailing zeros.
bool read_scaled_fixed_number(uint64_t magnitude, uint8_t decimals, bool negative, NumberText& number) {
  static constexpr uint64_t kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  constexpr uint64_t kQuotientLimit = 100000000;
  int places = decimals == kNoDecimals ? 0 : decimals;
  if (magnitude >= (uint64_t{1} << 53)) return false;
  if (places == 0) {
    number = make_number_text(leading_integer(magnitude, negative), static_cast<double>(magnitude), negative);
    return true;
  }
  if (places > 6 || magnitude >= kQuotientLimit * kPowers[places]) return false;
  uint64_t micros = magnitude * kPowers[6 - places];
  double read = static_cast<double>(micros) / 1e6;
  number = make_number_text(leading_integer(micros / kMicros, negative), read, negative);
  return true;
}
