// Hints from the bytes of the first records converted with the main layout,
// kept as the loop goes (a copy of a few hundred records, nothing after):
// a packed or zoned field whose signs stand a byte or two off its end, and
// EBCDIC text in lower case that the default table reads as katakana.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "definition/conversion_definition.h"

// The first records taken with the main layout, and their numbers.
struct SampledRecords {
  static constexpr size_t kMost = 256;

  std::vector<std::string> records;
  std::vector<long> numbers;  // each record's number in the input, from 1

  bool full() const { return records.size() >= kMost; }
  // Keeps the recordNumber-th record while fewer than kMost are kept.
  void keep(const unsigned char* bytes, size_t length, long recordNumber);
};

// Prints the hints the sample shows under the definition's main layout.
// Returns the number of lines printed.
int say_record_hints(const SampledRecords& sample, const ConversionDefinition& definition);
