// Reads of keys and values out of the record buffer. Offsets and lengths
// come from the parameter file and may reach past the record: bytes past
// the record read as 0, as the cleared buffer holds, and no read ever goes
// beyond the buffer's cleared area.
#pragma once

#include <cstddef>
#include <cstdint>

#include "definition/conversion_definition.h"
#include "platform/work_buffer.h"

// The record byte at offset; 0 for any offset outside the cleared area.
inline unsigned char record_byte(const WorkBuffer& record, long offset) {
  return offset >= 0 && offset < static_cast<long>(kRecordClearSize) ? record[static_cast<size_t>(offset)] : 0;
}

// True when the keyLength bytes at keyOffset equal the key byte for byte.
bool key_matches(const WorkBuffer& record, int16_t keyOffset, const KeyString& key);

// Copies length bytes from offset into destination (which holds length
// bytes); bytes outside the cleared area are copied as 0.
void copy_record_bytes(const WorkBuffer& record, long offset, long length, char* destination);
