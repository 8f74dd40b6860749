/*
 * Spells a captured cell as console text. shown_cell passes labels on as text, recoded where the
 * console needs it, and sends numbers to shown_number, which tries the date format first and then
 * picks a spelling by the type bits of the format byte. Apart from scientific and General, the
 * spellings are built from the magnitude, with sign or parentheses put round the finished text.
 */
#include "show/shown_value.h"

#include <cmath>
#include <cstdio>

#include "csv/csv_text.h"
#include "platform/cp932.h"
#include "sheet/date_serial.h"

namespace {

// 1-2-3's format types, bits 6-4 of the format byte; the decimals in bits 3-0.
enum FormatType { Fixed = 0, Scientific = 1, Currency = 2, Percent = 3, Comma = 4 };

std::string fixed_text(double magnitude, int decimals) {
  // Room for the largest double: 309 digits before the point, and at most 15 decimals from the
  // four format bits.
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", decimals, magnitude);
  return text;
}

// Thousands separators in the whole part of a fixed text.
std::string grouped(const std::string& fixed) {
  size_t point = fixed.find('.');
  size_t whole = point == std::string::npos ? fixed.size() : point;
  std::string text;
  for (size_t i = 0; i < whole; ++i) {
    // A comma goes in where a multiple of three digits remains: 1234567.50 has 7 whole digits, so
    // before digits 1 and 4 (from 0), giving 1,234,567.50.
    if (i > 0 && (whole - i) % 3 == 0) text += ',';
    text += fixed[i];
  }
  return text + fixed.substr(whole);
}

std::string parenthesised(bool negative, const std::string& text) { return negative ? "(" + text + ")" : text; }

// A day's serial in the date format, as the CSV text shows it: 2026-11-02.
bool date_text(double value, uint8_t format, std::string& text) {
  sheet::CivilDate date;
  if (!sheet::is_date_format(format) || !sheet::serial_date(value, date)) return false;
  char day[16];
  std::snprintf(day, sizeof day, "%04d-%02d-%02d", date.year, date.month, date.day);
  text = day;
  return true;
}

}  // namespace

std::string shown_number(double value, uint8_t format, bool utf8Console) {
  if (std::string date; date_text(value, format, date)) return date;
  int type = format >> 4 & 0x7;
  int decimals = format & 0xF;
  // Negative zero has its sign bit set; the second test keeps it from showing a minus or
  // parentheses.
  bool negative = std::signbit(value) && value != 0;
  double magnitude = std::fabs(value);
  switch (type) {
    case Fixed: return (negative ? "-" : "") + fixed_text(magnitude, decimals);
    case Scientific: {
      char text[64];
      // Takes the signed value, not the magnitude, so printf writes the minus itself.
      std::snprintf(text, sizeof text, "%.*E", decimals, value);
      return text;
    }
    case Currency:
      return parenthesised(negative, std::string(utf8Console ? "¥" : "\\") + grouped(fixed_text(magnitude, decimals)));
    case Percent: return (negative ? "-" : "") + fixed_text(magnitude * 100, decimals) + "%";
    case Comma: return parenthesised(negative, grouped(fixed_text(magnitude, decimals)));
    default: return number_field(value);  // General, the bar graph, the default format
  }
}

std::string shown_cell(const CapturedCell& cell, bool utf8Console) {
  switch (cell.kind) {
    case CellKind::Label:
      if (!utf8Console) return cell.text;
      // The cell's own UTF-8 text wins; the CP932 bytes are converted only when it has none.
      return cell.utf8.empty() ? cp932::to_utf8(cell.text) : cell.utf8;
    case CellKind::Integer:
    case CellKind::Number: return shown_number(cell.value, cell.format, utf8Console);
    case CellKind::Blank:
    case CellKind::None: break;
  }
  return "";
}
