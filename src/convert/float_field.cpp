// Floating-point number fields, big-endian as the host writes them: IBM
// hexadecimal (COBOL COMP-1 and COMP-2) and IEEE binary (FLOAT-SHORT,
// FLOAT-LONG, or COMP-1 and COMP-2 compiled for native floats).
#include "convert/field_value.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

uint64_t big_endian(const unsigned char* bytes, int length) {
  uint64_t bits = 0;
  for (int i = 0; i < length; ++i) bits = bits << 8 | bytes[i];
  return bits;
}

// A finite double as a number cell reads it: the value itself, its leading
// integer the whole part in 32-bit arithmetic. Zero has no sign.
FieldValue float_number(double value) {
  FieldValue result;
  result.kind = ValueKind::Number;
  double magnitude = std::fabs(value);
  bool negative = value < 0.0;
  auto low32 = static_cast<uint32_t>(std::fmod(std::trunc(magnitude), 4294967296.0));
  result.number = make_number_text(negative ? 0u - low32 : low32, magnitude, negative);
  return result;
}

// The value of an IBM hexadecimal float of 4 or 8 bytes.
double ibm_float_value(const unsigned char* bytes, int length) {
  uint64_t bits = big_endian(bytes, length);
  int fractionBits = 8 * length - 8;
  uint64_t fraction = bits & ((uint64_t{1} << fractionBits) - 1);
  if (fraction == 0) return 0.0;
  int exponent = static_cast<int>(bytes[0] & 0x7F) - 64;
  // One rounding, in the conversion of the fraction (56 bits of a long
  // float to 53); the power of two is exact for every exponent of 16.
  double value = std::ldexp(static_cast<double>(fraction), 4 * exponent - fractionBits);
  return (bytes[0] & 0x80) != 0 ? -value : value;
}

}  // namespace

FieldValue read_ibm_float_field(const unsigned char* bytes, int length, char* room) {
  if (length != 4 && length != 8) return unreadable_field(bytes, length, room);
  return float_number(ibm_float_value(bytes, length));
}

FieldValue read_ieee_float_field(const unsigned char* bytes, int length, char* room) {
  double value = 0.0;
  if (length == 4)
    value = std::bit_cast<float>(static_cast<uint32_t>(big_endian(bytes, 4)));
  else if (length == 8)
    value = std::bit_cast<double>(big_endian(bytes, 8));
  else
    return unreadable_field(bytes, length, room);
  if (!std::isfinite(value)) return unreadable_field(bytes, length, room);
  return float_number(value == 0.0 ? 0.0 : value);
}
