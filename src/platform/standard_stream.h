// "-" in place of a file name: standard input where a file is read,
// standard output where one is written, as Unix tools take it.
#pragma once

#include <string>
#include <string_view>

#include "platform/binary_file.h"

// The name that stands for a standard stream.
inline constexpr std::string_view kStandardStreamName = "-";

// True when name stands for the standard input or output.
inline bool names_standard_stream(std::string_view name) { return name == kStandardStreamName; }

// The file at path opened for reading, or for "-" standard input, through
// a descriptor of its own (closing it leaves standard input open).
BinaryFile open_read_or_standard_input(const std::string& path);

// Standard output, through a descriptor of its own.
BinaryFile standard_output();
