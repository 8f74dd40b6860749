// The text of sheet cells in CSV (RFC 4180) as UTF-8, one piece of code for
// every CSV this program writes: the CSV output of a run and wj2cat's
// listing of a worksheet give the same bytes for the same cells.
//
// A line holds the fields of columns A.. up to the sheet's last column,
// separated by commas and ended by LF; a column without a cell is an empty
// field. Labels are decoded from Shift-JIS, without their alignment prefix;
// numbers show their value as 1-2-3's General format does, in up to 15
// significant digits, whatever format the cell carries, but for a day in
// the date format D1, which shows as 2026-11-02; a BLANK cell is an empty
// field. Fields holding a comma, a double quote or a line end are
// quoted, inner quotes doubled.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The value of a number cell as the CSV shows it: "12", "-0.25", "123.45".
std::string number_field(double value);
// Appends that text to out.
void append_number_field(std::string& out, double value);

// The cells of one row on their way into a CSV line. Memory stays with the
// row: filling and writing it again allocates nothing once its fields have
// grown to their longest text.
class CsvRow {
 public:
  static constexpr int kColumns = 256;  // A..IV

  // Each puts the field of one cell at column (0..kColumns-1), replacing
  // any field put there before.
  void put_label(int16_t column, std::string_view cp932Text);
  // The same for a label given in UTF-8.
  void put_utf8_label(int16_t column, std::string_view utf8Text);
  // A number in the date format (sheet::is_date_format) that is a day's
  // serial puts the day as YYYY-MM-DD.
  void put_number(int16_t column, double value, uint8_t format);
  // A number of more than 15 significant digits: its own digits, value =
  // digits x 10^exponent, in plain decimal notation ("123456789012345.67");
  // as put_number for a text too long to write so, or in the date format.
  void put_exact_number(int16_t column, double value, std::string_view digits, long exponent, uint8_t format);
  void put_blank(int16_t column);
  // From now on a label whose text begins with "=", "+", "-", "@", a tab or
  // a CR (which a spreadsheet opening the CSV would take for a formula) gets
  // a leading apostrophe, as spreadsheets' own CSV export writes it.
  void set_formula_safe(bool safe) { formulaSafe_ = safe; }

  bool empty() const { return lastColumn_ < 0; }
  // The last column that has a field; -1 when empty.
  int16_t last_column() const { return lastColumn_; }

  // Appends the row's line with the fields of columns 0..lastColumn (at
  // least last_column()) and empties the row.
  void append_line(std::string& out, int16_t lastColumn);
  // The length of that line, in bytes.
  size_t line_length(int16_t lastColumn) const;
  // Writes that line at to, into room for line_length(lastColumn) bytes,
  // and empties the row; returns the end of the line.
  char* write_line(char* to, int16_t lastColumn);
  // Appends the line of a row without cells: lastColumn commas.
  static void append_empty_line(std::string& out, int16_t lastColumn);

 private:
  std::string& start_field(int16_t column);

  std::array<std::string, kColumns> fields_;
  std::array<bool, kColumns> present_{};
  std::string decoded_;  // the label being put, UTF-8
  int16_t lastColumn_ = -1;
  bool formulaSafe_ = false;
  std::string quoted_;  // a label with its apostrophe
};
