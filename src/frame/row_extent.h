// The frame's checks and sums over the definition: the widest row, the
// record length and the final extent of the worksheet.
#pragma once

#include <cstdint>

#include "definition/conversion_definition.h"

// Largest number of cells one row can have over all layouts (header items
// plus non-S fields). Prints the message and returns -1 when it exceeds
// 256; returns 0 when there is no layout.
int check_widest_row(const ConversionDefinition& definition);
// Sum of the lengths of the main layout's entries, S entries included.
int16_t compute_record_length(const ConversionDefinition& definition);
// The RANGE end column: the widest row's last cell counted from the LOCATE
// column the run left, or the run's own end column when that is larger.
int16_t range_end_column(int widestRow, int16_t locateColumn, int16_t runEndColumn);
