// Feeds keys to the console's input through a pipe for one test.
#pragma once

#include <string>

class PipedInput {
 public:
  // The console reads bytes, then meets the end of its input.
  explicit PipedInput(const std::string& bytes);
  ~PipedInput();
  PipedInput(const PipedInput&) = delete;
  PipedInput& operator=(const PipedInput&) = delete;

 private:
  int fd_ = -1;
};
