// TITLE blocks: rows of headings above the data. Each block of the
// parameter file (a TITLE line, a field-definition line, an output-format
// line and a heading line) gives one row, cut into cells by its own field
// line; the parameter file is read a second time to find them.
#pragma once

#include "definition/conversion_definition.h"
#include "platform/work_buffer.h"
#include "worksheet/cell_writers.h"

// Writes one row per TITLE block at the cursor row, moving the row down
// past them. Each block's layout is built in slot 0; the main layout is
// parsed again from lines 1 and 2 afterwards and layoutCount restored.
// Returns the largest fieldCount of the blocks (S entries included), or -1
// after the messages.
[[nodiscard]] int write_title_rows(WorkBuffer& buffer, const char* parameterPath, ConversionDefinition& definition,
                     CellOutput& cells, SheetCursor& cursor);
