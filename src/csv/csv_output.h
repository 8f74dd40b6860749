// The CSV file as the output of a conversion: an output file name ending in
// .csv (in any case) gets CSV instead of a WJ2 worksheet. Its parts: the
// byte-order mark, written on opening, and the lines of the cells; a CSV
// file has no column widths and keeps no extent of its own.
#pragma once

#include <string>

#include "csv/csv_sheet.h"
#include "platform/file_replacement.h"
#include "sheet/sheet_output.h"

// True when path ends in ".csv", in any case, or is "-" (standard output,
// which takes no other format).
bool is_csv_path(const char* path);

class CsvOutput : public SheetOutput {
 public:
  // formulaSafe: labels that would start a formula get a leading apostrophe.
  explicit CsvOutput(bool formulaSafe = false) { sheet_.set_formula_safe(formulaSafe); }
  // As a worksheet is opened: a missing file is created; an existing one is
  // overwritten on WRITE=O, or as the user answers when WRITE is not given
  // (O or Esc: the question offers no append). A CSV file is not appended
  // to: WRITE=A on an existing file is refused. The lines go to a new file
  // that commit puts in the place of the file at path, which is left as it
  // is until then. Path "-" is standard output: the lines go there as they
  // are written, without the byte-order mark, and nothing is asked. Returns
  // kOpenNew, or -1 after a message.
  int open(const char* path, char& writeMode, SheetCursor& existingEnd) override;
  int write_leading_records(const ColumnWidths&) override { return 0; }
  CellSink& cells() override { return sheet_; }
  // Writes the last line and refits the lines when they must.
  int write_end() override;
  int write_extent(int16_t, int32_t) override { return 0; }
  // The lines are closed by write_end: nothing more to close.
  int close_file() override { return 0; }
  // Drops the new file: the file at path stays as it was.
  void abandon() override;
  FileReplacement& replacement() override { return replacement_; }
  const FileReplacement& replacement() const override { return replacement_; }
  const char* output_path() const override { return path_.c_str(); }

 private:
  FileReplacement replacement_;
  CsvSheet sheet_;
  std::string path_;
  bool toStandardOutput_ = false;
};
