// Where a run's rows go: LOCATE as given for a new worksheet, below or
// beside the existing data when appending, the tests that refuse an area
// the worksheet cannot take, and the end column of the data after the run.
#pragma once

#include <cstdint>

#include "definition/conversion_definition.h"

// Where the run's rows start: the column of every row and the first row.
struct OutputArea {
  int16_t column = 0;
  int32_t row = 0;
};

// LOCATE as given for a new worksheet (openMode 1), or moved for an append
// (openMode 2): without LOCATE the rows follow the existing end row from
// column A; with LOCATE a coordinate without its "$" mark counts from the
// existing end (existingEnd).
OutputArea place_output_area(const ConversionDefinition& definition, const SheetCursor& existingEnd, int openMode);

// The area LOCATE gives, before any append moves it.
inline OutputArea locate_area(const ConversionDefinition& definition) {
  return {definition.locateColumn, definition.locateRow};
}

// True when the area starts above and left of the existing end (the test
// that refuses an append over the old data).
bool overlaps_existing_data(const OutputArea& area, const SheetCursor& existingEnd);

// True when a row of widestRow cells from column would lie outside the
// columns A..IV.
bool passes_last_column(int16_t column, int widestRow);

// The end column of the data: the widest row's last cell counted from the
// area's column, or the run's own end column when that is larger.
int16_t range_end_column(int widestRow, int16_t locateColumn, int16_t runEndColumn);
