#include "csv/csv_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "convert/exact_decimal.h"
#include "platform/cp932.h"
#include "sheet/date_serial.h"

namespace {

// True for a text that holds a comma, a double quote or a line end: one
// pass over its bytes (UTF-8 has none of them inside a character).
bool needs_quotes(std::string_view text) {
  for (char c : text)
    if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
  return false;
}

// Appends text as one field, quoted when it must be.
void append_field_text(std::string& field, std::string_view text) {
  if (!needs_quotes(text)) {
    field += text;
    return;
  }
  field += '"';
  for (char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  field += '"';
}

// Appends value as "%.15g" writes it when it is the double nearest to a
// decimal of at most six places and 15 digits, m / 10^k, which is what a
// field's own digits give: then "%.15g" shows that decimal, whose digits
// are written from m. False, nothing appended, for any other value, and
// where "%.15g" would write an exponent (below 1e-4).
bool append_short_decimal(std::string& out, double value) {
  static constexpr double kScales[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
  static constexpr uint64_t kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  double magnitude = std::fabs(value);
  if (!(magnitude >= 1e-4)) return false;
  for (size_t places = 0; places < std::size(kScales); ++places) {
    double scaled = std::nearbyint(magnitude * kScales[places]);
    if (!(scaled < 1e15)) return false;  // more than 15 digits
    if (scaled / kScales[places] != magnitude) continue;
    auto digits = static_cast<uint64_t>(scaled);
    char text[24];
    char* end = text;
    if (std::signbit(value)) *end++ = '-';
    end = std::to_chars(end, text + sizeof text, digits / kPowers[places]).ptr;
    uint64_t fraction = digits % kPowers[places];
    if (fraction != 0) {  // the fraction's digits, its trailing zeros dropped
      *end++ = '.';
      for (uint64_t power = kPowers[places] / 10; fraction != 0; power /= 10) {
        *end++ = static_cast<char>('0' + fraction / power);
        fraction %= power;
      }
    }
    out.append(text, static_cast<size_t>(end - text));
    return true;
  }
  return false;
}

// A label a spreadsheet would run as a formula.
bool starts_a_formula(std::string_view text) {
  return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

}  // namespace

std::string number_field(double value) {
  std::string field;
  append_number_field(field, value);
  return field;
}

void append_number_field(std::string& out, double value) {
  if (value == 0.0) {
    out += '0';  // also -0
    return;
  }
  // As printf's "%.15g" writes it, without its locale and format parsing.
  if (append_short_decimal(out, value)) return;
  char text[40];
  auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
  out.append(text, error == std::errc() ? static_cast<size_t>(end - text) : 0);
}

std::string& CsvRow::start_field(int16_t column) {
  auto at = static_cast<size_t>(column);
  present_[at] = true;
  if (column > lastColumn_) lastColumn_ = column;
  fields_[at].clear();
  return fields_[at];
}

void CsvRow::put_label(int16_t column, std::string_view cp932Text) {
  decoded_.clear();
  cp932::append_as_utf8(decoded_, cp932Text);
  put_utf8_label(column, decoded_);
}

void CsvRow::put_utf8_label(int16_t column, std::string_view utf8Text) {
  if (formulaSafe_ && starts_a_formula(utf8Text)) {
    quoted_.assign(1, '\'');
    quoted_ += utf8Text;
    append_field_text(start_field(column), quoted_);
    return;
  }
  append_field_text(start_field(column), utf8Text);
}

void CsvRow::put_number(int16_t column, double value, uint8_t format) {
  sheet::CivilDate date;
  if (!sheet::is_date_format(format) || !sheet::serial_date(value, date)) {
    append_number_field(start_field(column), value);
    return;
  }
  char text[16];
  int length = std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  start_field(column).append(text, static_cast<size_t>(length));
}

void CsvRow::put_exact_number(int16_t column, double value, std::string_view digits, long exponent, uint8_t format) {
  char text[kMaxPlainText];
  int length = write_plain_decimal(digits, exponent, std::signbit(value), text);
  if (length < 0 || sheet::is_date_format(format)) return put_number(column, value, format);
  start_field(column).append(text, static_cast<size_t>(length));
}

void CsvRow::put_blank(int16_t column) { start_field(column); }

void CsvRow::append_line(std::string& out, int16_t lastColumn) {
  for (int16_t column = 0; column <= lastColumn || column <= lastColumn_; ++column) {
    if (column > 0) out += ',';
    auto at = static_cast<size_t>(column);
    if (column <= lastColumn_ && present_[at]) {
      out += fields_[at];
      present_[at] = false;
    }
  }
  out += '\n';
  lastColumn_ = -1;
}

void CsvRow::append_empty_line(std::string& out, int16_t lastColumn) {
  out.append(static_cast<size_t>(lastColumn < 0 ? 0 : lastColumn), ',');
  out += '\n';
}
