// Refitting the lines of a CSV file written before its last column was
// known: every line gets the fields of columns 0..lastColumn, by dropping
// the empty fields past it or adding empty ones. Fields are found as a CSV
// reader finds them: commas and line ends inside quotes belong to the field.
#pragma once

#include <cstdint>

#include "platform/binary_file.h"

// Writes the lines of from, read from its start, refitted to to at its
// position; bytes before the first line (a byte-order mark) pass as they
// are. A line whose fields past lastColumn are not empty keeps them. False
// when a read or a write failed.
bool refit_csv_lines(BinaryFile& from, BinaryFile& to, int16_t lastColumn);

// Copies from, from its start, over to from its start, and cuts to where
// the copy ends. False when a read or a write failed.
bool copy_file_over(BinaryFile& from, BinaryFile& to);
