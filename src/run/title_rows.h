// TITLE blocks: rows of headings above the data. Each block that the
// parameter file reader kept gives one row, its heading line cut into cells
// by the block's own fields.
#pragma once

#include "definition/conversion_definition.h"
#include "run/run_warnings.h"
#include "sheet/cell_writers.h"

// Writes one row per TITLE block of the definition at the cursor row, from
// firstColumn, moving the row down past them. The half of a double-byte
// character that a field boundary cuts becomes a blank, its cell counted in
// warnings. Returns the largest number
// of fields of the blocks (S entries included), or -1 after the message of
// a row past the sheet's last row or of a cell that cannot be written.
[[nodiscard]] int write_title_rows(const ConversionDefinition& definition, int16_t firstColumn, CellOutput& cells,
                                   SheetCursor& cursor, RunWarnings& warnings);
