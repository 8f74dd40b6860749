/*
 * Works out where a run's rows start and tests that area against the old data and the last column.
 */
#include "run/output_area.h"

OutputArea place_output_area(const ConversionDefinition& definition, const SheetCursor& existingEnd, int openMode) {
  OutputArea area = locate_area(definition);
  if (openMode != 2) return area;
  if (!definition.locateGiven) {
    area.row = existingEnd.row + 1;
    return area;
  }
  // A relative 0 is the first column after the old data: with the old end at column 5, LOCATE
  // column 2 becomes 8.
  if (!definition.locateColumnAbsolute) area.column = static_cast<int16_t>(area.column + existingEnd.column + 1);
  if (!definition.locateRowAbsolute) area.row = area.row + existingEnd.row + 1;
  return area;
}

bool overlaps_existing_data(const OutputArea& area, const SheetCursor& existingEnd) {
  return area.row < existingEnd.row && area.column < existingEnd.column;
}

// Columns count from 0, so in 256 columns six cells from column 250 just fit: 250 + 6 is not
// greater.
bool passes_last_column(int16_t column, int widestRow) { return column < 0 || column + widestRow > kColumnCount; }

int16_t range_end_column(int widestRow, int16_t locateColumn, int16_t runEndColumn) {
  int end = widestRow - 1 + locateColumn;
  if (runEndColumn > end) end = runEndColumn;
  return static_cast<int16_t>(end);
}
