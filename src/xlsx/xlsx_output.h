// The XLSX workbook as the output of a conversion: an output file name
// ending in .xlsx (in any case) gets a workbook instead of a WJ2 worksheet.
// Its parts: the column widths, the cells, and the whole file written at
// the end; a workbook keeps no extent of its own.
#pragma once

#include <string>

#include "platform/file_replacement.h"
#include "sheet/sheet_output.h"
#include "xlsx/xlsx_sheet.h"

// True when path ends in ".xlsx", in any case.
bool is_xlsx_path(const char* path);

class XlsxOutput : public SheetOutput {
 public:
  // As a worksheet is opened: a missing file is made; an existing one is
  // replaced on WRITE=O, or as the user answers when WRITE is not given
  // (O or Esc: the question offers no append). A workbook cannot be
  // appended to: WRITE=A on an existing file is refused. The new file that commit puts in place is
  // made here, so that a path that cannot be written is reported before the
  // run; the file at path is left as it is. Returns kOpenNew, or -1 after a
  // message.
  int open(const char* path, char& writeMode, SheetCursor& existingEnd) override;
  int write_leading_records(const ColumnWidths& widths) override;
  CellSink& cells() override { return sheet_; }
  // Writes the whole workbook to its file.
  int write_end() override;
  int write_extent(int16_t, int32_t) override { return 0; }
  // The workbook is written whole by write_end: nothing more to close.
  int close_file() override { return 0; }
  int sheet_count() const override { return sheet_.sheet_count(); }
  // Drops the workbook and its new file: the file at path stays as it was.
  void abandon() override;
  FileReplacement& replacement() override { return replacement_; }
  const FileReplacement& replacement() const override { return replacement_; }
  const char* output_path() const override { return path_.c_str(); }

 private:
  FileReplacement replacement_;
  XlsxSheet sheet_;
  std::string path_;
};
