// Memory that runs out is reported as such: the program keeps a little memory
// back from the start, given up when an allocation first fails, so that the
// std::bad_alloc thrown then, the unwinding that removes the run's files and
// the message find room.
#pragma once

namespace memory_reserve {

// Keeps the reserve and makes a failed allocation release it before
// std::bad_alloc is thrown. False when even the reserve cannot be had: the
// program then reports the shortage and ends.
[[nodiscard]] bool install();

}  // namespace memory_reserve
