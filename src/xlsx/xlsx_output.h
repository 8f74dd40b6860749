// The XLSX workbook as the output of a conversion: an output file name
// ending in .xlsx (in any case) gets a workbook instead of a WJ2 worksheet.
// Its parts: the column widths, the cells, and the whole file written at
// the end; a workbook keeps no extent of its own.
#pragma once

#include <string>

#include "worksheet/sheet_output.h"
#include "xlsx/xlsx_sheet.h"

// True when path ends in ".xlsx", in any case.
bool is_xlsx_path(const char* path);

class XlsxOutput : public SheetOutput {
 public:
  // As a worksheet is opened: a missing file is created; an existing one is
  // overwritten on WRITE=O, or as the user answers when WRITE is not given.
  // A workbook cannot be appended to: WRITE=A (or the answer A) on an
  // existing file is refused and the file left as it was. The file is
  // created (emptied) here, so that a path that cannot be written is
  // reported before the run. Returns kOpenNew, or -1 after a message.
  int open(const char* path, ConversionDefinition& definition, SheetCursor& existingEnd) override;
  int write_leading_records(const ColumnWidths& widths) override;
  CellSink& cells() override { return sheet_; }
  // Writes the whole workbook to its file.
  int write_end() override;
  int write_extent(int16_t, int32_t) override { return 0; }
  int commit() override { return 0; }
  // Drops a workbook not yet written: its file stays as open left it.
  void abandon() override { sheet_.discard(); }

 private:
  XlsxSheet sheet_;
  std::string path_;
};
