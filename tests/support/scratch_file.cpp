/*
 * Opens the path with truncation and gives the descriptor to a BinaryFile.
 */
#include "support/scratch_file.h"

#include <fcntl.h>

BinaryFile scratch_file(const std::string& path) {
  return BinaryFile::adopt(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
}
