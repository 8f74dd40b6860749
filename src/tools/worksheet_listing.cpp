#include "tools/worksheet_listing.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/cp932.h"
#include "wj2/record_source.h"
#include "wj2/sheet_order.h"

namespace {

// Output to a stream, every write checked: after the first that fails the
// rest are dropped and the reason is kept.
class CheckedOutput {
 public:
  explicit CheckedOutput(std::FILE* out) : out_(out) {}
  bool put(const std::string& text) {
    if (failed_) return false;
    if (std::fwrite(text.data(), 1, text.size(), out_) == text.size()) return true;
    note_failure();
    return false;
  }
  bool put(char c) {
    if (failed_) return false;
    if (std::fputc(c, out_) != EOF) return true;
    note_failure();
    return false;
  }
  // Flushes; false when any write failed, with the reason.
  bool finish(std::string& error) {
    if (!failed_ && std::fflush(out_) != 0) note_failure();
    if (failed_) error = "cannot write the listing: " + reason_;
    return !failed_;
  }

 private:
  void note_failure() {
    failed_ = true;
    reason_ = std::strerror(errno != 0 ? errno : EIO);
  }
  std::FILE* out_;
  bool failed_ = false;
  std::string reason_;
};

void put_cell(const DecodedCell& cell, CsvRow& row) {
  auto column = static_cast<int16_t>(cell.column);
  switch (cell.kind) {
    case CellKind::Label: row.put_label(column, cell.text); break;
    case CellKind::Integer:
    case CellKind::Number: row.put_number(column, cell.value, cell.format); break;
    default: row.put_blank(column); break;
  }
}

// Writes the CSV as the cells arrive in sheet order: a row's line once the
// next row begins, with the empty lines before it.
class CsvLines {
 public:
  CsvLines(CheckedOutput& out, int lastColumn) : out_(out), lastColumn_(static_cast<int16_t>(lastColumn)) {}
  bool cell(const DecodedCell& cell) {
    bool written = true;
    if (cell.row != row_) {
      written = end_line();
      line_.clear();
      for (; row_ < cell.row; ++row_) CsvRow::append_empty_line(line_, lastColumn_);
      written = out_.put(line_) && written;
    }
    put_cell(cell, cells_);
    return written;
  }
  // The line of the row being collected, when it has a cell.
  bool end_line() {
    if (cells_.empty()) return true;
    line_.clear();
    cells_.append_line(line_, lastColumn_);
    ++row_;
    return out_.put(line_);
  }

 private:
  CheckedOutput& out_;
  int16_t lastColumn_;
  CsvRow cells_;      // the row being collected
  std::string line_;
  int row_ = 0;       // the row of the next line
};

std::string record_line(const WorksheetRecord& record) {
  char offset[16];
  std::snprintf(offset, sizeof offset, "%06zx ", record.offset);
  return offset + cp932::to_utf8(describe_record(record)) + "\n";
}

// The CSV of a source; nothing is written when a cell cannot be decoded.
bool write_csv(RecordSource& source, CheckedOutput& out, std::string& error) {
  CellSurvey survey;
  if (!survey_cells(source, survey, "offset ", error)) return false;
  if (!survey.anyCell) return true;
  CsvLines lines(out, survey.lastColumn);
  auto take = [&lines](const DecodedCell& cell, std::string&) { return lines.cell(cell); };
  if (!visit_cells_in_order(source, survey, take, error)) return error.empty();  // a failed write is told by finish
  lines.end_line();
  return true;
}

// Each record's line as it is read; the lines before a fault stand.
bool write_records(RecordSource& source, CheckedOutput& out, std::string& error) {
  WorksheetRecord record;
  for (;;) {
    switch (source.next(record, error)) {
      case RecordSource::Next::Record:
        if (!out.put(record_line(record))) return true;  // the output's own fault is told by finish
        break;
      case RecordSource::Next::End: return true;
      case RecordSource::Next::Fault: return false;
    }
  }
}

}  // namespace

// Into a string through a memory stream: the same code as for a file.
bool cells_as_csv(const std::vector<WorksheetRecord>& records, std::string& csv, std::string& error) {
  char* bytes = nullptr;
  size_t size = 0;
  std::FILE* stream = open_memstream(&bytes, &size);
  if (!stream) return error = "out of memory", false;
  RecordList source(records);
  CheckedOutput out(stream);
  bool written = write_csv(source, out, error) && out.finish(error);
  std::fclose(stream);
  csv.assign(bytes, size);
  std::free(bytes);
  return written;
}

std::string records_listing(const std::vector<WorksheetRecord>& records) {
  std::string listing;
  for (const WorksheetRecord& record : records) listing += record_line(record);
  return listing;
}

int list_worksheet(const std::string& path, bool records, std::FILE* out, std::FILE* err) {
  WorksheetFileRecords source;
  CheckedOutput output(out);
  std::string error;
  bool whole =
      source.open(path, error) && (records ? write_records(source, output, error) : write_csv(source, output, error));
  std::string writeError;
  bool written = output.finish(writeError);
  if (whole && written) return 0;
  std::fprintf(err, "wj2cat: %s: %s\n", path.c_str(), written ? error.c_str() : writeError.c_str());
  return 1;
}
