// The program's one large buffer, lent in turn to the parameter file reader,
// the run (input records), the output worksheet and the record dump.
#pragma once

#include <array>
#include <cstddef>

inline constexpr size_t kWorkBufferSize = 8194;
inline constexpr size_t kRecordClearSize = 8193;  // cleared before every record read

using WorkBuffer = std::array<unsigned char, kWorkBufferSize>;
