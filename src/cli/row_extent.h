// The program's checks and sums over the definition: the widest row and the
// record length.
#pragma once

#include <cstdint>

#include "definition/conversion_definition.h"

// Largest number of cells one row can have over all layouts (header items
// plus non-S fields). Prints the message and returns -1 when it exceeds
// 256; returns 0 when there is no layout.
int check_widest_row(const ConversionDefinition& definition);
// Sum of the lengths of the main layout's entries, S entries included.
int16_t compute_record_length(const ConversionDefinition& definition);
