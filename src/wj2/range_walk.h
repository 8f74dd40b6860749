// The walk of an existing worksheet to its RANGE record, shared by the
// append and by the final rewrite of the range.
#pragma once

#include <cstddef>

#include "platform/binary_file.h"
#include "platform/work_buffer.h"

inline constexpr size_t kAppendRecordLimit = 8193;   // data bytes a record may have when appending
inline constexpr size_t kRewriteRecordLimit = 8192;  // ... when rewriting the range

// Reads the records of file from its start, each record's data into buffer,
// up to the first RANGE record, and leaves the file position after it.
// Returns that record's data length (8 or more), or -1 after a message
// naming path: no RANGE record, a failed read, or a record longer than
// lengthLimit. A file that ends inside a record has no RANGE there.
[[nodiscard]] long find_range_record(BinaryFile& file, const char* path, WorkBuffer& buffer, size_t lengthLimit);
