// The cells of one row as row assembly decides them, with the texts of its
// labels, written to the sheet's sink together when the row is complete (or
// cannot be completed), so that a format can write a row at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "convert/field_value.h"
#include "run/run_warnings.h"
#include "sheet/cell_sink.h"

class RowCells {
 public:
  RowCells();

  // Begins the cells of a new row.
  void clear();
  // Room for the text of the next value: kFieldRoomSize bytes, valid
  // until the next add.
  char* room() { return texts_.get() + used_; }
  // The slot of the next cell, at column: the caller decides the cell in
  // it and then adds it with add_next (or leaves it, and it is not kept).
  // At most kColumnCount cells a row, one a column.
  Cell& next_cell(int16_t column) {
    PlacedCell& placed = cells_[count_];
    placed.column = column;
    return placed.cell;
  }
  // Adds the cell decided in next_cell (None takes only the column),
  // keeping its label text, which must lie at the start of room() (a W
  // label's Unicode text in the room too); a value that stands in for what
  // could not be converted is counted once the row is written.
  void add_next(ValueFlaw flaw) {
    const PlacedCell& placed = cells_[count_];
    if (flaw != ValueFlaw::None) flaws_.push_back({placed.column, flaw});
    const Cell& cell = placed.cell;
    if (cell.kind == CellKind::None) return;
    ++count_;
    if (cell.hasDigits) return keep_digits();
    if (cell.kind != CellKind::Label) return;
    used_ += cell.text.size();
    if (cell.hasUnicode) keep_unicode();
  }
  // Writes the cells added since clear in row and counts their flaws in
  // warnings (none: not counted). 0, or -1 after the write-failure message.
  int write(CellSink& sink, int32_t row, RunWarnings* warnings);

 private:
  // Keep the Unicode text of the label added last after its text, and the
  // own digits of the number added last, in the row's texts.
  void keep_unicode();
  void keep_digits();

  struct Flaw {
    int16_t column;
    ValueFlaw flaw;
  };
  std::unique_ptr<PlacedCell[]> cells_;  // kColumnCount slots, count_ of them kept
  size_t count_ = 0;
  std::vector<Flaw> flaws_;
  std::unique_ptr<char[]> texts_;  // the labels' texts one after the other, and the room after them
  size_t used_ = 0;
};
