// The warnings of a run that converted all the same: cells that stand in
// for what could not be converted, counted by kind with the address of the
// first one, and records whose bytes went past the ruler, with the number
// of the first; printed after the counts line. Exit status stays 0.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "definition/conversion_definition.h"

// One cell whose value stands in for what could not be converted.
struct NotedCell {
  ValueFlaw flaw = ValueFlaw::None;
  int32_t row = 0;
  int16_t column = 0;
};

class RunWarnings {
 public:
  // Keeps every cell noted from here on in cells as well (nullptr: no longer).
  void keep_cells(std::vector<NotedCell>* cells) { keptCells_ = cells; }

  // Counts one cell written at row and column (both from 0) whose value
  // has this flaw; ValueFlaw::None counts nothing.
  void note_cell(ValueFlaw flaw, int32_t row, int16_t column);

  // Counts one converted record, the recordNumber-th (from 1), whose bytes
  // past the ruler were not converted.
  void note_long_record(long recordNumber);

  // Prints one line for each kind that occurred, in a fixed order; nothing
  // when none did. Returns the number of lines printed.
  int say() const;

  // Prints the hint lines that what was counted calls for (a decimals digit
  // over number texts that hold a point). Returns the number printed.
  int say_hints() const;

 private:
  struct Tally {
    long cells = 0;
    int32_t firstRow = 0;
    int16_t firstColumn = 0;
  };
  // UnmappedKanji, UnreadableNumber, UnassignedEbcdic, BlankNumber, NotADate, PointAndDecimals,
  // ControlCharacter, CutCharacter
  std::array<Tally, 8> cells_{};
  long longRecords_ = 0;
  long firstLongRecord_ = 0;
  std::vector<NotedCell>* keptCells_ = nullptr;
};
