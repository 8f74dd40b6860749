// Where the cells of one row go: encoded straight into the output buffer of
// a WJ2 worksheet, one room for the whole row, or else one by one through
// the sheet's sink. The cells are the same either way.
#pragma once

#include <cstddef>

#include "sheet/cell_writers.h"
#include "wj2/record_encoding.h"
#include "wj2/worksheet_file.h"

class RowCells {
 public:
  // Cells for the sink of cells; worksheet is that sink when it is a WJ2
  // worksheet whose row of at most most bytes of records is encoded in place
  // (nullptr: through the sink).
  RowCells(CellOutput& cells, WorksheetFile* worksheet, size_t most);
  ~RowCells() { pause(); }
  RowCells(const RowCells&) = delete;
  RowCells& operator=(const RowCells&) = delete;

  // Where the text of the next label may be made in place (room for
  // kMaxFieldLength bytes and a NUL), or nullptr.
  char* label_text() const { return at_ ? reinterpret_cast<char*>(at_ + wj2::kLabelTextAt) : nullptr; }
  // Writes a decided cell at the cursor, inside the sheet. 0, or -1 after
  // the write-failure message.
  int put(const Cell& cell) {
    if (!at_) return write_decided_cell(cells_, cell);
    at_ = wj2::encode_cell(at_, cells_.cursor.row, cells_.cursor.column, cell);
    return 0;
  }
  // Keeps what is encoded, before a cell goes through the sink itself.
  void pause();
  // Encodes in place again after pause.
  void resume();

 private:
  CellOutput& cells_;
  WorksheetFile* worksheet_;
  size_t most_;
  unsigned char* start_ = nullptr;  // the room begun last, or nullptr
  unsigned char* at_ = nullptr;     // where the next record goes in it
};
