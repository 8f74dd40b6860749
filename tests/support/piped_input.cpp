/*
 * Fills a pipe, closes its write end and points the console at the read end until destruction.
 */
#include "support/piped_input.h"

#include <unistd.h>

#include <stdexcept>

#include "platform/console.h"

PipedInput::PipedInput(const std::string& bytes) {
  int ends[2];
  if (pipe(ends) != 0) throw std::runtime_error("pipe failed");
  // Nothing reads yet, so bytes must fit the pipe's capacity or this blocks.
  bool whole = ::write(ends[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ::close(ends[1]);
  fd_ = ends[0];
  if (!whole) throw std::runtime_error("pipe write failed");
  console::set_input(fd_);
}

PipedInput::~PipedInput() {
  console::set_input(STDIN_FILENO);
  ::close(fd_);
}
