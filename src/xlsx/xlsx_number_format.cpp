#include "xlsx/xlsx_number_format.h"

namespace xlsx {
namespace {

constexpr uint8_t kProtection = 0x80;
constexpr uint8_t kSpecialType = 7;
constexpr uint8_t kDefaultSpecial = 15;

// 1-2-3's format types, bits 6-4 of the format byte.
enum FormatType : uint8_t { Fixed = 0, Scientific = 1, Currency = 2, Percent = 3, Comma = 4 };

// "0" and, with decimals, the point and that many zeros.
std::string digits(uint8_t decimals, const char* integerPart) {
  std::string code = integerPart;
  if (decimals > 0) code += '.' + std::string(decimals, '0');
  return code;
}

// A positive form and its negative in parentheses.
std::string with_parenthesised_negative(const std::string& positive) { return positive + ";(" + positive + ")"; }

// The special formats (type 7) by their number; "" where XLSX has none.
const char* special_format_code(uint8_t special) {
  switch (special) {
    case 2: return "yyyy/mm/dd";  // D1, shown with its century
    case 3: return "dd-mmm";
    case 4: return "mmm-yy";
    case 6: return ";;;";  // hidden
    case 7: return "hh:mm:ss AM/PM";
    case 8: return "hh:mm AM/PM";
    case 9: return "mm/dd/yy";
    case 10: return "mm/dd";
    case 11: return "hh:mm:ss";
    case 12: return "hh:mm";
    default: return "";  // bar graph, General, text, default
  }
}

}  // namespace

uint8_t shown_format(uint8_t formatByte, uint8_t globalFormat) {
  bool isDefault = (formatByte & ~kProtection) == (kSpecialType << 4 | kDefaultSpecial);
  return isDefault ? globalFormat : formatByte;
}

std::string number_format_code(uint8_t formatByte) {
  auto type = static_cast<uint8_t>(formatByte >> 4 & 0x7);
  auto detail = static_cast<uint8_t>(formatByte & 0xF);
  switch (type) {
    case Fixed: return digits(detail, "0");
    case Scientific: return digits(detail, "0") + "E+00";
    case Currency: return with_parenthesised_negative("\"¥\"" + digits(detail, "#,##0"));
    case Percent: return digits(detail, "0") + "%";
    case Comma: return with_parenthesised_negative(digits(detail, "#,##0"));
    case kSpecialType: {
      std::string code = special_format_code(detail);
      return code.empty() ? "General" : code;
    }
    default: return "General";  // types 5 and 6 are unused
  }
}

Alignment label_alignment(char prefix) {
  switch (prefix) {
    case '^': return Alignment::Centre;
    case '"': return Alignment::Right;
    case '\\': return Alignment::Fill;
    default: return Alignment::Left;
  }
}

}  // namespace xlsx
