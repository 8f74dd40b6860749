#include "run/row_cells.h"

RowCells::RowCells(CellOutput& cells, WorksheetFile* worksheet, size_t most)
    : cells_(cells), worksheet_(most <= WorksheetFile::kMostCellRoom ? worksheet : nullptr), most_(most) {
  resume();
}

void RowCells::pause() {
  if (!start_) return;
  worksheet_->end_cells(start_, most_, at_);
  start_ = at_ = nullptr;
}

// After a failed write there is no room: the cells then go through the
// sink, which reports the failure.
void RowCells::resume() {
  if (worksheet_ && !start_) at_ = start_ = worksheet_->begin_cells(most_);
}
