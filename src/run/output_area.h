// Where a run's rows go: LOCATE as given for a new worksheet, below or
// beside the existing data when appending, the tests that refuse an area
// the worksheet cannot take, and the end column of the data after the run.
#pragma once

#include <cstdint>

#include "definition/conversion_definition.h"

// Moves locateColumn and locateRow for an append (openMode 2): without
// LOCATE the rows follow the existing end row from column A; with LOCATE a
// coordinate without its "$" mark counts from the existing end (in the
// cursor). A new worksheet (openMode 1) keeps LOCATE as given.
void place_output_area(ConversionDefinition& definition, const SheetCursor& existingEnd, int openMode);

// True when the area starts above and left of the existing end (the test
// that refuses an append over the old data).
bool overlaps_existing_data(const ConversionDefinition& definition, const SheetCursor& existingEnd);

// True when a row of widestRow cells from locateColumn would lie outside
// the columns A..IV.
bool passes_last_column(const ConversionDefinition& definition, int widestRow);

// The end column of the data: the widest row's last cell counted from the
// LOCATE column the run left, or the run's own end column when that is
// larger.
int16_t range_end_column(int widestRow, int16_t locateColumn, int16_t runEndColumn);
