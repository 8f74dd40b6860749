// How a file of unknown layout frames its records, guessed from its bytes:
// record descriptors (RECFM=V, VB) that chain to the file's end, text lines,
// or else fixed-length records of the period the data repeats with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "definition/conversion_definition.h"

struct RecordShape {
  RecordFormat format = RecordFormat::Fixed;
  size_t length = 0;   // fixed: the record length; framed: the longest record seen (0: nothing found)
  size_t records = 0;  // how many records the bytes looked at hold
};

// The longest fixed-length record a guess proposes: a skeleton's ruler.
inline constexpr size_t kMaxGuessedLength = 8191;

// Guesses the shape from the first bytes of a file of fileSize bytes: a
// chain of descriptors must reach the file's end when the bytes are all of
// it, and a fixed length that divides the file's size is looked for first.
// The records counted are those of the bytes (of the file, when fixed). A
// file that shows no structure gives a length of 0.
RecordShape guess_record_shape(std::string_view bytes, uint64_t fileSize);

// The records of bytes in that shape, each without its descriptor or line
// end, at most `most` of them from the first.
std::vector<std::string> split_records(std::string_view bytes, const RecordShape& shape, size_t most);
