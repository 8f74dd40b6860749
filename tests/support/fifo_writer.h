// A named pipe fed by a forked child, for tests of inputs that can be read
// only once (a FIFO, or <(cat file) in a shell).
#pragma once

#include <sys/types.h>

#include <string>

class FifoWriter {
 public:
  // Makes the FIFO at path; a child writes bytes into it once a reader opens it.
  FifoWriter(const std::string& path, const std::string& bytes);
  FifoWriter(const FifoWriter&) = delete;
  FifoWriter& operator=(const FifoWriter&) = delete;
  // Lets a writer that no reader came for go on, and waits for it.
  ~FifoWriter() { finish(); }
  // The same, at once; true when the child wrote every byte.
  bool finish();

 private:
  std::string path_;
  pid_t writer_ = -1;
  bool whole_ = false;
};
