// Where the parameter file reader takes its lines from: the parameter file
// itself, or text held in memory.
#pragma once

#include <cstddef>

class LineSource {
 public:
  virtual ~LineSource() = default;
  // Reads like fgets: at most capacity - 1 bytes, up to and including the
  // LF, NUL-terminated. Returns the bytes read; 0 at the end of the text.
  virtual size_t read_line(char* buffer, size_t capacity) = 0;
};
