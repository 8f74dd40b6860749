// Reads of keys and values out of a record. Offsets and lengths come from
// the parameter file and may reach past the record: bytes past the record
// read as 0, as the cleared record buffer holds, and no read ever goes
// beyond the record's view (for the buffer, its cleared area).
#pragma once

#include <cstddef>
#include <cstdint>

#include "definition/conversion_definition.h"
#include "platform/work_buffer.h"

// One record where it lies: its first byte and its length.
struct RecordView {
  const unsigned char* bytes = nullptr;
  size_t length = 0;

  RecordView() = default;
  RecordView(const unsigned char* recordBytes, size_t recordLength) : bytes(recordBytes), length(recordLength) {}
  // The record buffer's cleared area, whose bytes past the record are 0.
  RecordView(const WorkBuffer& buffer) : bytes(buffer.data()), length(kRecordClearSize) {}  // NOLINT: a view of it
};

// The record byte at offset; 0 for any offset outside the view.
inline unsigned char record_byte(RecordView record, long offset) {
  return offset >= 0 && static_cast<size_t>(offset) < record.length ? record.bytes[offset] : 0;
}

// True when the keyLength bytes at keyOffset equal the key byte for byte.
inline bool key_matches(RecordView record, int16_t keyOffset, const KeyString& key) {
  auto length = static_cast<size_t>(key.keyLength > 0 ? key.keyLength : 0);
  if (keyOffset >= 0 && keyOffset + length <= record.length) {  // the common case: the key within the record
    const unsigned char* at = record.bytes + keyOffset;
    for (size_t i = 0; i < length; ++i) {
      if (at[i] != key.key[i]) return false;
    }
    return true;
  }
  for (size_t i = 0; i < length; ++i) {
    if (record_byte(record, long{keyOffset} + static_cast<long>(i)) != key.key[i]) return false;
  }
  return true;
}

// Copies length bytes from offset into destination (which holds length
// bytes); bytes outside the view are copied as 0.
void copy_record_bytes(RecordView record, long offset, long length, char* destination);
