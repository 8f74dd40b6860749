// Number fields whose point lies right of their last digit: the value's
// own decimal digits, the point moved, and the double nearest to them.
#include <charconv>
#include <cmath>
#include <cstring>

#include "convert/exact_decimal.h"
#include "convert/field_value.h"

namespace {

// Keeps digits (without a sign) in number, with their leading and trailing
// zeros taken off and the exponent made up for the trailing ones.
void set_digits(std::string_view digits, long exponent, bool negative, DecimalNumber& number) {
  size_t first = digits.find_first_not_of('0');
  number = DecimalNumber{};
  number.negative = negative;
  if (first == std::string_view::npos) return;
  size_t last = digits.find_last_not_of('0');
  number.count = static_cast<int>(last + 1 - first);
  std::memcpy(number.digits, digits.data() + first, static_cast<size_t>(number.count));
  number.exponent = exponent + static_cast<long>(digits.size() - 1 - last);
}

// The shortest decimal digits that read back as magnitude, with their
// exponent: 12.5 is 125 x 10^-1.
void digits_of_double(double magnitude, bool negative, DecimalNumber& number) {
  char text[32];
  auto end = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific).ptr;
  std::string_view written(text, static_cast<size_t>(end - text));
  size_t mark = written.find('e');
  long exponent = 0;
  std::from_chars(written.data() + mark + 1 + (written[mark + 1] == '+'), end, exponent);
  std::string digits;
  for (char c : written.substr(0, mark))
    if (c != '.') digits += c;
  set_digits(digits, exponent - static_cast<long>(digits.size() - 1), negative, number);
}

}  // namespace

FieldValue scale_up_value(const FieldValue& value, int places, char* room) {
  if (value.kind == ValueKind::Text) return value;
  DecimalNumber number;
  if (!value.digits.empty()) {
    bool negative =
        value.kind == ValueKind::Number ? std::signbit(value.number.value) : std::strchr(value.text, '-') != nullptr;
    set_digits(value.digits, value.digitsExponent, negative, number);
  } else {
    double read = value.kind == ValueKind::Number ? value.number.value : read_cell_number(value.text).value;
    digits_of_double(std::fabs(read), std::signbit(read), number);
  }
  if (number.count > 0) number.exponent += places;
  FieldValue scaled;
  scaled.kind = ValueKind::Number;
  scaled.flaw = value.flaw;
  scaled.number = nearest_number(number);
  keep_own_digits(scaled, number, room);
  return scaled;
}
