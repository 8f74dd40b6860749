// The WJ2 worksheet as the output of a conversion. Its parts, in file order:
//
//   BOF, RANGE (zeros), WINDOW1, COLW1 per column with a width   new sheet only
//   the cells                                                    the run's
//   EOF
//
// and then the RANGE end fields are set to the extent of the data. An append
// writes its cells over the old EOF and updates the existing RANGE. All of
// it goes to a new file (for an append, a copy of the old one) that commit
// puts in the old one's place.
#pragma once

#include <string>

#include "platform/work_buffer.h"
#include "sheet/sheet_output.h"
#include "wj2/worksheet_file.h"

class Wj2Output : public SheetOutput {
 public:
  // workBuffer is lent for the walks of the existing file (append, RANGE).
  explicit Wj2Output(WorkBuffer& workBuffer) : workBuffer_(workBuffer) {}

  int open(const char* path, char& writeMode, SheetCursor& existingEnd) override;
  int write_leading_records(const ColumnWidths& widths) override;
  CellSink& cells() override { return file_; }
  int write_end() override;
  int write_extent(int16_t endColumn, int32_t endRow) override;
  // Writes out the records still held and closes the new file.
  int close_file() override;
  // Removes the new file: the file at path stays as it was.
  void abandon() override;
  FileReplacement& replacement() override { return file_.replacement(); }
  const FileReplacement& replacement() const override { return file_.replacement(); }
  const char* output_path() const override { return path_.c_str(); }

 private:
  WorkBuffer& workBuffer_;
  WorksheetFile file_;
  std::string path_;
};
