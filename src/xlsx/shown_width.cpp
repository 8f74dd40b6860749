#include "xlsx/shown_width.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/cp932.h"

namespace xlsx {
namespace {

constexpr double kBoldWidening = 1.1;
constexpr int kGeneralDigits = 15;

// 1-2-3's format types, bits 6-4 of the format byte, and the special
// formats of type 7 that show no number as General does.
enum FormatType : uint8_t { Fixed = 0, Scientific = 1, Currency = 2, Percent = 3, Comma = 4, Special = 7 };

// The widths of ASCII characters in a proportional font, in digits: the
// widest letters, the other capitals and a few wide signs; all else is a
// digit wide or narrower.
double ascii_width(char c) {
  if (c == 'M' || c == 'W' || c == 'm' || c == 'w' || c == '@') return 1.8;
  if (c == '%' || c == '&') return 1.5;
  return c >= 'A' && c <= 'Z' ? 1.35 : 1.0;
}

// The characters of the special formats' patterns (dates and times) by
// their number; -1 for those that show a number as General does (the bar
// graph, General, text, default).
constexpr int kSpecialWidths[16] = {
    -1, -1,
    10,     // 2 yyyy/mm/dd
    6,  6,  // 3 dd-mmm, 4 mmm-yy
    -1, 0,  // 6 hidden
    11, 8,  // 7 hh:mm:ss AM/PM, 8 hh:mm AM/PM
    8,  5,  // 9 mm/dd/yy, 10 mm/dd
    8,  5,  // 11 hh:mm:ss, 12 hh:mm
    -1, -1, -1,
};

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr double kExactDigits = 1e15;  // below it a double's whole part counts its digits exactly

// The digits of a whole number below kExactDigits: at least one.
int whole_digits(double whole) {
  int digits = 1;
  while (digits < 15 && whole >= kPowersOfTen[digits]) ++digits;
  return digits;
}

// The digits before the point of magnitude rounded to decimals places: at
// least one. Counted without text where the value allows.
int integer_digits(double magnitude, uint8_t decimals) {
  double rounded = magnitude + 0.5 / kPowersOfTen[decimals];
  if (rounded < kExactDigits) return whole_digits(std::floor(rounded));
  char text[400];
  auto [end, error] = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::fixed, decimals);
  if (error != std::errc()) return 309;
  int digits = 0;
  for (char* at = text; at < end && *at != '.'; ++at) ++digits;
  return digits;
}

// Digits, sign or parentheses, separators and decimals of a fixed-point format.
double fixed_width(double value, uint8_t decimals, bool separators, bool parentheses, double prefix) {
  int digits = integer_digits(std::fabs(value), decimals);
  double width = digits + prefix + (decimals > 0 ? 1 + decimals : 0);
  if (separators) width += (digits - 1) / 3;
  if (value < 0) width += parentheses ? 2 : 1;
  return width;
}

// d.ddE+xx: the exponent has at least two digits.
double scientific_width(double value, uint8_t decimals) {
  int exponent = value == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(value))));
  int exponentDigits = std::abs(exponent) >= 100 ? 3 : 2;
  return (value < 0 ? 1 : 0) + 1 + (decimals > 0 ? 1 + decimals : 0) + 2 + exponentDigits;
}

// General: the value in up to 15 significant digits, as the text shows it
// (a whole number's digits and sign without the text).
double general_width(double value) {
  double magnitude = std::fabs(value);
  if (magnitude < kExactDigits && magnitude == std::floor(magnitude))
    return whole_digits(magnitude) + (value < 0 ? 1 : 0);
  char text[40];
  auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::general, kGeneralDigits);
  return error == std::errc() ? static_cast<double>(end - text) : 0.0;
}

}  // namespace

double text_width(std::string_view cp932Text, bool bold) {
  double width = 0;
  for (size_t at = 0; at < cp932Text.size(); ++at) {
    auto byte = static_cast<unsigned char>(cp932Text[at]);
    if (cp932::is_lead_byte(byte) && at + 1 < cp932Text.size()) {
      width += 2;  // a double-byte character, full width
      ++at;
    } else {
      width += byte < 0x80 ? ascii_width(static_cast<char>(byte)) : 1.0;  // half-width katakana among them
    }
  }
  return bold ? width * kBoldWidening : width;
}

double number_width(double value, uint8_t formatByte) {
  if (!std::isfinite(value)) return 4;  // #N/A
  auto type = static_cast<uint8_t>(formatByte >> 4 & 0x7);
  auto decimals = static_cast<uint8_t>(formatByte & 0xF);
  switch (type) {
    case Fixed: return fixed_width(value, decimals, false, false, 0);
    case Scientific: return scientific_width(value, decimals);
    case Currency: return fixed_width(value, decimals, true, true, 1);
    case Percent: return fixed_width(value * 100, decimals, false, false, ascii_width('%'));
    case Comma: return fixed_width(value, decimals, true, true, 0);
    case Special: {
      int width = kSpecialWidths[decimals];
      return width >= 0 ? width : general_width(value);
    }
    default: return general_width(value);
  }
}

}  // namespace xlsx
