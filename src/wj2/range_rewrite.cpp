/*
 * Patches the data extent into the RANGE record already in the file: the walk loads the record's
 * data into the buffer, two fields change there, and the same number of bytes is written back.
 */
#include "wj2/range_rewrite.h"

#include "wj2/little_endian.h"
#include "wj2/range_walk.h"
#include "wj2/worksheet_format.h"

int rewrite_range(BinaryFile& file, const char* path, WorkBuffer& buffer, int16_t endColumn, int32_t endRow) {
  long length = find_range_record(file, path, buffer, kRewriteRecordLimit);
  if (length < 0) return -1;
  // The start fields stay as they are; a sheet holds 16-bit rows.
  Put16(buffer.data() + wj2::kRangeEndColumn, static_cast<uint16_t>(endColumn));
  Put16(buffer.data() + wj2::kRangeEndRow, static_cast<uint16_t>(endRow));
  // The walk stopped just after the data, so stepping back by length lands on its first byte; the
  // header stays untouched.
  if (!file.seek(file.tell() - length)) return -1;
  return file.write(buffer.data(), static_cast<size_t>(length)) == length ? 0 : -1;
}
