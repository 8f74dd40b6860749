// Keys and work-buffer records from test bytes, for the tests of the record
// rules and of the header values that compare keys with records.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "definition/conversion_definition.h"
#include "platform/work_buffer.h"

namespace fixture {

// The key of a LINE2, HEAD2 or NEW PAGE rule whose bytes are bytes (1..20).
inline KeyString key_of(const std::string& bytes) {
  KeyString key;
  std::copy(bytes.begin(), bytes.end(), key.key.begin());
  key.keyLength = static_cast<int16_t>(bytes.size());
  return key;
}

// A work buffer holding bytes from its start, zeros after them.
inline WorkBuffer record_of(const std::string& bytes) {
  WorkBuffer record{};
  std::copy(bytes.begin(), bytes.end(), record.begin());
  return record;
}

}  // namespace fixture
