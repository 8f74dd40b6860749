// A test's own file to write cells or bytes into directly. The program
// itself never empties a file by its name: its outputs go through
// FileReplacement.
#pragma once

#include <string>

#include "platform/binary_file.h"

// Creates the file at path, or empties an existing one; readable and
// writable. Not open when it cannot be made.
BinaryFile scratch_file(const std::string& path);
