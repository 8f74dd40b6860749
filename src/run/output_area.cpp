#include "run/output_area.h"

void place_output_area(ConversionDefinition& definition, const SheetCursor& existingEnd, int openMode) {
  if (openMode != 2) return;
  if (!definition.locateGiven) {
    definition.locateRow = existingEnd.row + 1;
    return;
  }
  if (!definition.locateColumnAbsolute)
    definition.locateColumn = static_cast<int16_t>(definition.locateColumn + existingEnd.column + 1);
  if (!definition.locateRowAbsolute) definition.locateRow = definition.locateRow + existingEnd.row + 1;
}

bool overlaps_existing_data(const ConversionDefinition& definition, const SheetCursor& existingEnd) {
  return definition.locateRow < existingEnd.row && definition.locateColumn < existingEnd.column;
}

bool passes_last_column(const ConversionDefinition& definition, int widestRow) {
  return definition.locateColumn < 0 || definition.locateColumn + widestRow > kColumnCount;
}

int16_t range_end_column(int widestRow, int16_t locateColumn, int16_t runEndColumn) {
  int end = widestRow - 1 + locateColumn;
  if (runEndColumn > end) end = runEndColumn;
  return static_cast<int16_t>(end);
}
