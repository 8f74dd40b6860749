#include "csv/csv_text.h"

#include <algorithm>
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
  constexpr uint64_t kQuoted = 1ULL << ',' | 1ULL << '"' | 1ULL << '\r' | 1ULL << '\n';
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 64 && (kQuoted >> byte & 1) != 0) return true;
  }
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

// Writes digits x 10^-places in plain decimal notation, without the
// fraction's trailing zeros ("0.05", "12.5"), from its last digit back,
// ending at end; returns where it begins.
char* write_scaled_backwards(char* end, uint64_t digits, size_t places) {
  for (; places > 0 && digits % 10 == 0; --places) digits /= 10;
  char* at = end;
  for (size_t place = 0; place < places; ++place, digits /= 10) *--at = static_cast<char>('0' + digits % 10);
  if (places > 0) *--at = '.';
  do {
    *--at = static_cast<char>('0' + digits % 10);
    digits /= 10;
  } while (digits != 0);
  return at;
}

// Appends value as "%.15g" writes it when it is the double nearest to a
// decimal of at most six places and 15 digits, m / 10^k, which is what a
// field's own digits give: then "%.15g" shows that decimal, whose digits
// are written from m. False, nothing appended, for any other value, and
// where "%.15g" would write an exponent (below 1e-4). A scaled value is
// rounded half up, not to even: at a half no m / 10^k is the value.
bool append_short_decimal(std::string& out, double value) {
  static constexpr double kScales[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
  constexpr double kMostDigits = 1e15;
  double magnitude = std::fabs(value);
  if (!(magnitude >= 1e-4)) return false;
  for (size_t places = 0; places < std::size(kScales); ++places) {
    double product = magnitude * kScales[places];
    if (!(product < kMostDigits)) return false;  // more than 15 digits
    auto digits = static_cast<uint64_t>(product + 0.5);
    if (!(static_cast<double>(digits) < kMostDigits)) return false;
    if (static_cast<double>(digits) / kScales[places] != magnitude) continue;
    char text[32];
    char* end = text + sizeof text;
    char* start = write_scaled_backwards(end, digits, places);
    if (std::signbit(value)) *--start = '-';
    out.append(start, static_cast<size_t>(end - start));
    return true;
  }
  return false;
}

// The longest label decoded on the stack, in bytes.
constexpr size_t kShortLabel = 256;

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

// Decoded straight into the field (on the stack first: a label is short),
// which most labels take as they are.
void CsvRow::put_label(int16_t column, std::string_view cp932Text) {
  std::string& field = start_field(column);
  char room[kShortLabel * cp932::kMostUtf8PerByte];
  if (cp932Text.size() <= kShortLabel)
    field.assign(room, cp932::write_as_utf8(room, cp932Text));
  else
    cp932::append_as_utf8(field, cp932Text);
  if (!needs_quotes(field) && !(formulaSafe_ && starts_a_formula(field))) return;
  decoded_.swap(field);
  put_utf8_label(column, decoded_);
}

void CsvRow::put_utf8_label(int16_t column, std::string_view utf8Text) {
  // The apostrophe goes on before quoting, so it lands inside the quotes: =A1,B1 becomes
  // "'=A1,B1".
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
  // A date format alone is not enough: a value serial_date rejects is written as a plain number.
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

size_t CsvRow::line_length(int16_t lastColumn) const {
  size_t length = static_cast<size_t>(std::max<int16_t>({lastColumn, lastColumn_, 0})) + 1;  // commas, line end
  for (int16_t column = 0; column <= lastColumn_; ++column)
    if (present_[static_cast<size_t>(column)]) length += fields_[static_cast<size_t>(column)].size();
  return length;
}

char* CsvRow::write_line(char* to, int16_t lastColumn) {
  int16_t last = std::max(lastColumn, lastColumn_);
  for (int16_t column = 0; column <= last; ++column) {
    if (column > 0) *to++ = ',';
    auto at = static_cast<size_t>(column);
    if (column <= lastColumn_ && present_[at]) {
      to = std::copy(fields_[at].begin(), fields_[at].end(), to);
      present_[at] = false;
    }
  }
  *to++ = '\n';
  lastColumn_ = -1;
  return to;
}

void CsvRow::append_line(std::string& out, int16_t lastColumn) {
  size_t start = out.size();
  out.resize(start + line_length(lastColumn));
  write_line(out.data() + start, lastColumn);
}

void CsvRow::append_empty_line(std::string& out, int16_t lastColumn) {
  // Commas separate fields, so lastColumn 3 gives three commas for four empty fields; a negative
  // value gives a bare line end.
  out.append(static_cast<size_t>(lastColumn < 0 ? 0 : lastColumn), ',');
  out += '\n';
}
