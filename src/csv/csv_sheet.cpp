#include "csv/csv_sheet.h"

#include <algorithm>
#include <utility>

#include "csv/csv_refit.h"

namespace {

constexpr size_t kOutputBufferSize = 1 << 16;

}  // namespace

CsvSheet::CsvSheet() : output_(kOutputBufferSize) {}

CsvSheet::~CsvSheet() {
  if (is_open()) static_cast<void>(close());
}

bool CsvSheet::create(BinaryFile file, const std::string& directory) {
  if (!start(std::move(file), directory, false)) return false;
  return output_.append(file_, csv::kByteOrderMark.data(), csv::kByteOrderMark.size());
}

bool CsvSheet::create_stream(BinaryFile file) { return start(std::move(file), "", true); }

bool CsvSheet::start(BinaryFile file, const std::string& directory, bool stream) {
  if (is_open() || !file.is_open()) return false;
  file_ = std::move(file);
  output_ = OutputBuffer(kOutputBufferSize);
  directory_ = directory;
  currentRow_ = -1;
  nextLine_ = 0;
  lineWidth_ = 0;
  firstLineWidth_ = -1;
  lastColumn_ = 0;
  failed_ = false;
  stream_ = stream;
  return true;
}

void CsvSheet::expect_last_column(int16_t column) {
  if (firstLineWidth_ < 0) lineWidth_ = std::clamp<int16_t>(column, 0, CsvRow::kColumns - 1);
}

// True for a cell of the row being collected or of a later one, which then
// starts after the lines of the rows before it.
bool CsvSheet::take_cell(int32_t row, int16_t column) {
  // A stream whose reader went away (| head) takes no more: the run ends
  // there instead of reading the rest of its input for nothing.
  if (stream_ && output_.failed()) return false;
  if (!is_open() || row < currentRow_ || row >= csv::kRows || column < 0 || column >= CsvRow::kColumns) {
    failed_ = true;
    return false;
  }
  if (row > currentRow_) {
    if (currentRow_ >= 0) write_row();
    if (nextLine_ < row) write_empty_lines(row);
    currentRow_ = row;
  }
  lastColumn_ = std::max(lastColumn_, column);
  return true;
}

int CsvSheet::write_blank(int32_t row, int16_t column, uint8_t) {
  if (!take_cell(row, column)) return -1;
  cells_.put_blank(column);
  return 0;
}

int CsvSheet::write_integer(int32_t row, int16_t column, int16_t value, uint8_t format) {
  return write_number(row, column, value, format);
}

int CsvSheet::write_number(int32_t row, int16_t column, double value, uint8_t format) {
  if (!take_cell(row, column)) return -1;
  cells_.put_number(column, value, format);
  return 0;
}

int CsvSheet::write_exact_number(int32_t row, int16_t column, double value, std::string_view digits, long exponent,
                                 uint8_t format) {
  if (!take_cell(row, column)) return -1;
  cells_.put_exact_number(column, value, digits, exponent, format);
  return 0;
}

int CsvSheet::write_label(int32_t row, int16_t column, std::string_view text, char) {
  if (!take_cell(row, column)) return -1;
  cells_.put_label(column, text);
  return 0;
}

int CsvSheet::write_unicode_label(int32_t row, int16_t column, std::string_view, std::string_view utf8, char) {
  if (!take_cell(row, column)) return -1;
  cells_.put_utf8_label(column, utf8);
  return 0;
}

// The lines of the rows without cells up to row.
void CsvSheet::write_empty_lines(int32_t row) {
  if (firstLineWidth_ < 0) firstLineWidth_ = lineWidth_;
  for (line_.clear(); nextLine_ < row; ++nextLine_) CsvRow::append_empty_line(line_, lineWidth_);
  write_line();
}

// The line of the collected row, as wide as the lines before it or wider:
// written straight into the output's room, or, when it has none (a line
// longer than the buffer, a failed write), by way of line_.
void CsvSheet::write_row() {
  lineWidth_ = std::max(lineWidth_, cells_.last_column());
  if (firstLineWidth_ < 0) firstLineWidth_ = lineWidth_;
  ++nextLine_;
  if (unsigned char* room = output_.reserve(file_, cells_.line_length(lineWidth_))) {
    cells_.write_line(reinterpret_cast<char*>(room), lineWidth_);
    return;
  }
  line_.clear();
  cells_.append_line(line_, lineWidth_);
  write_line();
}

void CsvSheet::write_line() {
  if (!output_.append(file_, line_.data(), line_.size())) failed_ = true;
}

// Refits the lines to the sheet's last column, in the file itself.
bool CsvSheet::refit_lines() {
  BinaryFile refitted = BinaryFile::create_temporary(directory_);
  return refitted.is_open() && refit_csv_lines(file_, refitted, lastColumn_) && copy_file_over(refitted, file_);
}

bool CsvSheet::close() {
  if (!is_open()) return false;
  if (currentRow_ >= 0) write_row();
  bool written = output_.flush(file_) && !failed_;
  bool misfit = firstLineWidth_ >= 0 && (firstLineWidth_ != lastColumn_ || lineWidth_ != lastColumn_);
  if (written && misfit && !stream_ && file_.is_regular()) written = refit_lines();
  return file_.close() && written;
}
