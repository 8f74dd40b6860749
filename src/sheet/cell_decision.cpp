#include "sheet/cell_decision.h"

#include <cstring>

#include "sheet/cell_format.h"
#include "sheet/cell_text.h"
#include "sheet/date_cell.h"
#include "sheet/date_serial.h"

namespace {

constexpr uint8_t kDefaultFormat = 0xFF;
constexpr uint8_t kMaxFormatDecimals = 15;

// Format type bits (protected) of the letters that take decimals.
int decimal_format_base(char formatLetter) {
  switch (formatLetter) {
    case 'F': return 0x80;
    case 'E': return 0x90;
    case '\\': return 0xA0;
    case '%': return 0xB0;
    case ',': return 0xC0;
    default: return -1;
  }
}

bool is_whole_small_number(double value, int16_t integer) {
  return value <= 32767.0 && value >= -32767.0 && value == integer;
}

// The cells of a number and of a text, written whole into cell, where the
// caller keeps it (a row's slot: no copy per cell): a number in the format
// byte format (% showing a hundredth of it), a label with prefix.
void number_cell(NumberText number, bool blankText, uint8_t format, char formatLetter, const CellSettings& settings,
                 Cell& result) {
  result = Cell{};
  result.format = format;
  if (formatLetter == '%') {
    number.integer = static_cast<int16_t>(number.integer / 100);
    number.value *= 0.01;
  }
  bool suppressed = blankText || (!settings.zeroOutput && number.value == 0.0);
  if (suppressed) {
    if (settings.decimalOutput && result.format != kDefaultFormat) result.kind = CellKind::Blank;
  } else if (is_whole_small_number(number.value, number.integer)) {
    result.kind = CellKind::Integer;
    result.value = number.integer;
  } else {
    result.kind = CellKind::Number;
    result.value = number.value;
  }
}

// A label of the text of length bytes (its NUL after them).
void label_cell(char* text, size_t length, char prefix, const CellSettings& settings, Cell& cell) {
  length = trim_right(text, length);
  cell = Cell{};
  if (!settings.spaceOutput && length == 0) return;
  cell.kind = CellKind::Label;
  cell.format = sheet::kLabelFormat;
  cell.text = std::string_view(
      text, length <= sheet::kMaxLabelText ? length : cut_at_character(text, length, sheet::kMaxLabelText));
  cell.prefix = prefix;
}

// The number a number text holds, its commas removed in place (and its
// trailing blanks with SPACE=None, blankText telling that nothing is
// left). False when the text is longer than kMaxNumberText bytes.
bool read_number_text(char* text, const CellSettings& settings, NumberText& number, bool& blankText) {
  if (remove_commas(text) > kMaxNumberText) return false;
  number = read_cell_number(text);
  blankText = !settings.spaceOutput && trim_right(text) == 0;
  return true;
}

// The cell of a number text in the format byte format; false, cell
// untouched, when the text is too long (read_number_text).
bool number_text_cell(char* text, uint8_t format, char formatLetter, const CellSettings& settings, Cell& cell) {
  NumberText number;
  bool blankText = false;
  if (!read_number_text(text, settings, number, blankText)) return false;
  number_cell(number, blankText, format, formatLetter, settings, cell);
  return true;
}

// The cell of a D field's number: its day, or the plain number it is,
// flagged as no date.
[[gnu::noinline]] bool decide_date_value(FieldValue& value, int dateForm, const CellSettings& settings, Cell& cell) {
  NumberText number = value.number;
  bool blankText = false;
  if (value.kind == ValueKind::NumberText && !read_number_text(value.text, settings, number, blankText)) return false;
  bool notADate = false;
  cell = decide_date_cell(number, blankText, dateForm, settings, notADate);
  if (notADate) value.flaw = ValueFlaw::NotADate;
  return true;
}

}  // namespace

Cell decide_number(NumberText number, bool blankText, uint8_t decimals, char formatLetter,
                   const CellSettings& settings) {
  Cell result;
  number_cell(number, blankText, number_format_byte(formatLetter, decimals), formatLetter, settings, result);
  return result;
}

CellSettings cell_settings(const ConversionDefinition& definition) {
  return CellSettings{definition.zeroOutput, definition.spaceOutput, definition.decimalOutput};
}

uint8_t number_format_byte(char formatLetter, uint8_t decimals) {
  bool given = decimals != kNoDecimals;
  uint8_t places = given && decimals > kMaxFormatDecimals ? kMaxFormatDecimals : decimals;
  if (formatLetter == '+') return 0xF0;
  if (formatLetter == 'G') return 0xF1;
  if (formatLetter == kDateLetter) return sheet::kDateFormat;
  int base = decimal_format_base(formatLetter);
  if (base >= 0) return static_cast<uint8_t>(given ? base + places : base);
  // V (no letter given), and L, C or R on a number field.
  return given ? static_cast<uint8_t>(0x80 + places) : kDefaultFormat;
}

char label_prefix(char alignment) {
  if (alignment == 'C') return sheet::kCentrePrefix;
  if (alignment == 'R') return sheet::kRightPrefix;
  return sheet::kLeftPrefix;
}

Cell decide_label_cell(char* text, char alignment, const CellSettings& settings) {
  Cell cell;
  label_cell(text, std::strlen(text), label_prefix(alignment), settings, cell);
  return cell;
}

bool decide_number_cell(char* text, uint8_t decimals, char formatLetter, const CellSettings& settings, Cell& cell) {
  return number_text_cell(text, number_format_byte(formatLetter, decimals), formatLetter, settings, cell);
}

// A number cell of a value of more than 15 digits keeps them; % shows a
// hundredth of the value.
void keep_own_digits(const FieldValue& value, char formatLetter, Cell& cell) {
  if (value.digits.empty() || cell.kind != CellKind::Number) return;
  cell.hasDigits = true;
  cell.text = value.digits;
  cell.digitsExponent = static_cast<int32_t>(value.digitsExponent - (formatLetter == '%' ? 2 : 0));
}

char unreadable_alignment(char formatLetter) { return formatLetter == 'L' || formatLetter == 'C' ? formatLetter : 'R'; }

CellStyle cell_style(char formatLetter, uint8_t decimals, int dateForm) {
  return CellStyle{formatLetter, number_format_byte(formatLetter, decimals), label_prefix(formatLetter),
                   label_prefix(unreadable_alignment(formatLetter)), dateForm};
}

namespace {

// The rarer cases of decide_value_cell, out of its line so that the common
// ones stay a short call: a W label's Unicode text, less the trailing
// blanks the label lost; a number text's cell.
[[gnu::noinline]] void keep_label_unicode(const FieldValue& value, Cell& cell) {
  // A blank is one byte in both forms, and the only character trimmed.
  std::string_view unicode(value.unicode);
  size_t kept = unicode.find_last_not_of(' ');
  cell.unicode = unicode.substr(0, kept == std::string_view::npos ? 0 : kept + 1);
  cell.hasUnicode = true;
}

[[gnu::noinline]] bool number_text_value_cell(FieldValue& value, const CellStyle& style, const CellSettings& settings,
                                              Cell& cell) {
  if (!number_text_cell(value.text, style.numberFormat, style.formatLetter, settings, cell)) return false;
  keep_own_digits(value, style.formatLetter, cell);
  return true;
}

}  // namespace

bool decide_value_cell(FieldValue& value, const CellStyle& style, const CellSettings& settings, Cell& cell) {
  if (style.formatLetter == kDateLetter && value.kind != ValueKind::Text)
    return decide_date_value(value, style.dateForm, settings, cell);
  switch (value.kind) {
    case ValueKind::Text: {
      bool unreadable = value.flaw == ValueFlaw::UnreadableNumber;
      label_cell(value.text, static_cast<size_t>(value.length), unreadable ? style.unreadablePrefix : style.textPrefix,
                 settings, cell);
      if (value.unicode && cell.kind == CellKind::Label) keep_label_unicode(value, cell);
      return true;
    }
    case ValueKind::Number:
      number_cell(value.number, false, style.numberFormat, style.formatLetter, settings, cell);
      if (!value.digits.empty()) keep_own_digits(value, style.formatLetter, cell);
      return true;
    case ValueKind::NumberText: return number_text_value_cell(value, style, settings, cell);
  }
  return false;
}

bool decide_value_cell(FieldValue& value, char formatLetter, uint8_t decimals, const CellSettings& settings, Cell& cell,
                       int dateForm) {
  return decide_value_cell(value, cell_style(formatLetter, decimals, dateForm), settings, cell);
}
