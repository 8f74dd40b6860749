// The program's one large buffer, lent in turn to the parameter file reader,
// the run (input records), the output worksheet and the record dump.
#pragma once

#include <array>
#include <cstddef>

inline constexpr size_t kWorkBufferSize = 8194;
// The bytes a record is copied into: cleared once before the first record,
// then each record copied in over them reads as 0 past its end.
inline constexpr size_t kRecordClearSize = 8193;

using WorkBuffer = std::array<unsigned char, kWorkBufferSize>;
