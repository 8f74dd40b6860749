// The final rewrite of a worksheet's RANGE record with the extent of its data.
#pragma once

#include <cstdint>

#include "platform/binary_file.h"
#include "platform/work_buffer.h"

// Puts endColumn and endRow into the end fields of the first RANGE record of
// the worksheet open in file (readable and writable; path names it in the
// messages). The file stays open, positioned after the record. Returns 0,
// or -1 after a printed message (none for a failed write).
[[nodiscard]] int rewrite_range(BinaryFile& file, const char* path, WorkBuffer& buffer, int16_t endColumn,
                                int32_t endRow);
