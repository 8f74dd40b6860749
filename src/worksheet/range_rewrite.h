// The final rewrite of a worksheet's RANGE record with the extent of its data.
#pragma once

#include <cstdint>

#include "frame/work_buffer.h"

// Puts endColumn and endRow into the end fields of the first RANGE record of
// the worksheet at path. Returns 0, or -1 after a printed message.
int rewrite_range(WorkBuffer& buffer, const char* path, int16_t endColumn, int32_t endRow);
