/*
 * Copies a slice of a record and writes 0 for whatever part of it lies outside.
 */
#include "run/record_bytes.h"

#include <algorithm>
#include <cstring>

void copy_record_bytes(RecordView record, long offset, long length, char* destination) {
  if (length <= 0) return;
  const auto readable = static_cast<long>(record.length);
  // Both ends are clamped to the record: offset 8 and length 5 in a 10-byte record give start 8
  // and end 10, so 2 bytes are copied and 3 zeros follow.
  long start = std::clamp(offset, 0L, readable);
  long end = std::clamp(offset + length, 0L, readable);
  if (end <= start) {
    std::memset(destination, 0, static_cast<size_t>(length));
    return;
  }
  // Only the bytes outside the view are written as 0 here.
  long before = start - offset;
  long copied = end - start;
  std::memset(destination, 0, static_cast<size_t>(before));
  std::memcpy(destination + before, record.bytes + start, static_cast<size_t>(copied));
  std::memset(destination + before + copied, 0, static_cast<size_t>(length - before - copied));
}
