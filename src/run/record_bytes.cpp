#include "run/record_bytes.h"

#include <algorithm>
#include <cstring>

bool key_matches(const WorkBuffer& record, int16_t keyOffset, const KeyString& key) {
  for (int i = 0; i < key.keyLength; ++i) {
    if (record_byte(record, long{keyOffset} + i) != key.key[static_cast<size_t>(i)]) return false;
  }
  return true;
}

void copy_record_bytes(const WorkBuffer& record, long offset, long length, char* destination) {
  if (length <= 0) return;
  constexpr long kReadable = static_cast<long>(kRecordClearSize);
  long start = std::clamp(offset, 0L, kReadable);
  long end = std::clamp(offset + length, 0L, kReadable);
  if (end <= start) {
    std::memset(destination, 0, static_cast<size_t>(length));
    return;
  }
  // Only the bytes outside the cleared area are written as 0 here.
  long before = start - offset;
  long copied = end - start;
  std::memset(destination, 0, static_cast<size_t>(before));
  std::memcpy(destination + before, record.data() + start, static_cast<size_t>(copied));
  std::memset(destination + before + copied, 0, static_cast<size_t>(length - before - copied));
}
