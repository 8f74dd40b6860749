// A CSV file that takes the cells of a run, in UTF-8 with a byte-order mark
// (without it, spreadsheet programs read UTF-8 as the local code page).
// After the mark it holds exactly what wj2cat lists for the same cells in a
// worksheet (csv/csv_text.h), but with no row limit.
//
// Memory stays flat: one row is kept, rows must come in ascending order,
// and each row is written out when a later one starts. Every line has the
// fields of columns A.. to the sheet's last column, which is known only at
// the end: lines are written as wide as expect_last_column() says (or the widest row
// so far), and when the sheet's last column turns out otherwise, close()
// refits the lines in place through an unnamed temporary file beside it.
// An output that is not a regular file (a device, a pipe) keeps its lines
// as written.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "csv/csv_text.h"
#include "platform/binary_file.h"
#include "platform/output_buffer.h"
#include "sheet/cell_sink.h"

namespace csv {
// Rows are counted in the sheet cursor's 32 bits: the one limit a CSV has.
inline constexpr int32_t kRows = std::numeric_limits<int32_t>::max();
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
}  // namespace csv

class CsvSheet : public CellSink {
 public:
  CsvSheet();
  // A sheet that was not closed is closed here, its failure unreported.
  ~CsvSheet() override;
  CsvSheet(const CsvSheet&) = delete;
  CsvSheet& operator=(const CsvSheet&) = delete;

  // Takes file, open for reading and writing and empty, and writes the
  // byte-order mark; a refit's scratch file goes to directory ("" for the
  // current one). False when the file is not open or cannot be written.
  [[nodiscard]] bool create(BinaryFile file, const std::string& directory);
  // Takes file, a stream written only forward (standard output), without
  // the byte-order mark; its lines are never refitted, and once a write to
  // it failed (its reader went away) every cell fails. False when the file
  // is not open.
  [[nodiscard]] bool create_stream(BinaryFile file);
  bool is_open() const { return file_.is_open(); }
  // Labels that would start a formula get a leading apostrophe (CsvRow).
  void set_formula_safe(bool safe) { cells_.set_formula_safe(safe); }

  // The cells, at rows 0..kRows-1 and columns 0..255, each row at or after
  // the one written last; a later cell at the same place replaces the
  // earlier. Any other cell fails (-1) and so does close().
  int write_blank(int32_t row, int16_t column, uint8_t format) override;
  int write_integer(int32_t row, int16_t column, int16_t value, uint8_t format) override;
  int write_number(int32_t row, int16_t column, double value, uint8_t format) override;
  int write_label(int32_t row, int16_t column, std::string_view text, char prefix) override;
  // The field holds utf8, the label's exact Unicode text.
  // A number of more than 15 significant digits shows them all.
  int write_exact_number(int32_t row, int16_t column, double value, std::string_view digits, long exponent,
                         uint8_t format) override;
  int write_unicode_label(int32_t row, int16_t column, std::string_view text, std::string_view utf8,
                          char prefix) override;
  int32_t row_count() const override { return csv::kRows; }
  // Lines are written with the fields of columns 0..column at least; taken
  // before the first line only.
  void expect_last_column(int16_t column) override;

  // Writes the last row, refits the lines when they must, and closes the
  // file. False when a write failed or any cell failed before (the cells
  // that were written are in the file all the same).
  [[nodiscard]] bool close();

 private:
  bool start(BinaryFile file, const std::string& directory, bool stream);
  bool take_cell(int32_t row, int16_t column);
  void write_empty_lines(int32_t row);
  void write_row();
  void write_line();
  bool refit_lines();

  BinaryFile file_;
  OutputBuffer output_;
  std::string directory_;  // where the refit's temporary file goes
  CsvRow cells_;  // the row being collected
  std::string line_;
  int32_t currentRow_ = -1;      // its row; -1 before the first cell
  int32_t nextLine_ = 0;         // the row of the next line to be written
  int16_t lineWidth_ = 0;        // the last column of the lines being written
  int16_t firstLineWidth_ = -1;  // that of the first line written; -1 before it
  int16_t lastColumn_ = 0;       // the sheet's last column that has a cell
  bool failed_ = false;
  bool stream_ = false;  // written only forward: never refitted
};
