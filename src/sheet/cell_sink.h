// Where finished cells go. The cell writers decide what a value becomes and
// hand the result to a sink; the worksheet file is one sink, and another
// sheet format can take the same cells through its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sheet/cell_decision.h"
#include "sheet/cell_format.h"

// A decided cell and its column in the row it is written to.
struct PlacedCell {
  int16_t column = 0;
  Cell cell;
};

class CellSink {
 public:
  virtual ~CellSink() = default;

  // The rows the sheet has, counted from row 0: 8192 in a WJ2 worksheet.
  virtual int32_t row_count() const { return sheet::kRows; }

  // Each writes one cell at row and column (both from 0) with the format byte
  // of the worksheet's cell formats and returns 0, or -1 when the cell could
  // not be written (nothing is printed).
  virtual int write_blank(int32_t row, int16_t column, uint8_t format) = 0;
  virtual int write_integer(int32_t row, int16_t column, int16_t value, uint8_t format) = 0;
  virtual int write_number(int32_t row, int16_t column, double value, uint8_t format) = 0;
  // text holds the label's bytes without terminator; prefix is its alignment
  // mark (' left, ^ centred, " right).
  virtual int write_label(int32_t row, int16_t column, std::string_view text, char prefix) = 0;
  // A label whose characters have an exact Unicode form besides text, its
  // CP932 bytes (UTF-16 text, whose characters CP932 may lack): utf8 holds
  // the same characters. A sheet format that holds Unicode writes utf8; the
  // worksheet file writes text.
  virtual int write_unicode_label(int32_t row, int16_t column, std::string_view text, std::string_view utf8,
                                  char prefix) {
    (void)utf8;
    return write_label(row, column, text, prefix);
  }

  // A number whose own digits say more than its double (more than 15
  // significant digits): value = digits x 10^exponent. A sheet format that
  // holds numbers as text writes the digits; the others write value.
  virtual int write_exact_number(int32_t row, int16_t column, double value, std::string_view digits, long exponent,
                                 uint8_t format) {
    (void)digits;
    (void)exponent;
    return write_number(row, column, value, format);
  }

  // Writes the count decided cells of one row (a None cell writes nothing),
  // in column order, and returns 0, or -1 at the first cell that could not
  // be written (nothing is printed). One by one through the writers above
  // unless a format writes a row at once.
  virtual int write_row_cells(int32_t row, const PlacedCell* cells, size_t count);

  // The last column the rows to come are expected to reach, told before
  // the first cell; a sheet format whose lines depend on it takes it.
  virtual void expect_last_column(int16_t column) { (void)column; }

  // The cells written between these two calls are the TITLE headings, in
  // rows firstRow..lastRow (none when lastRow < firstRow). A sheet format
  // that can show headings apart does; the worksheet file ignores them.
  virtual void begin_titles(int32_t firstRow) { (void)firstRow; }
  virtual void end_titles(int32_t lastRow) { (void)lastRow; }
};
