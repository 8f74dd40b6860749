/*
 * Wraps duplicates of the standard descriptors, made close-on-exec so that a program started by
 * exec does not inherit them.
 */
#include "platform/standard_stream.h"

#include <fcntl.h>
#include <unistd.h>

BinaryFile open_read_or_standard_input(const std::string& path) {
  if (!names_standard_stream(path)) return BinaryFile::open_read(path);
  return BinaryFile::adopt(::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0));
}

BinaryFile standard_output() { return BinaryFile::adopt(::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0)); }
