// The records a layout guess looks at: a few hundred of one file, each as
// it came (after its descriptor or line end), not all of the same length,
// drawn from its start, middle and end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct RecordSample {
  std::vector<std::string> records;
  std::vector<int64_t> numbers;  // each record's number in the file, from 1; empty: 1, 2, 3 ...
  int64_t total = 0;             // the records the file holds; 0: as many as the sample
  // The ruler's columns: the longest record's length.
  size_t width() const {
    size_t widest = 0;
    for (const std::string& record : records) widest = record.size() > widest ? record.size() : widest;
    return widest;
  }
  // Record i's number in the file, and whether it is the file's first or last.
  int64_t number(size_t i) const { return numbers.empty() ? static_cast<int64_t>(i) + 1 : numbers[i]; }
  bool is_first(size_t i) const { return number(i) == 1; }
  bool is_last(size_t i) const { return number(i) == (total > 0 ? total : static_cast<int64_t>(records.size())); }
};

// The numbers (from 1, ascending) of the records to guess from in a file of
// total records: all of them when they are at most `most`, else a third of
// `most` from the start, a third around the middle and the rest up to the end.
std::vector<int64_t> sample_record_numbers(int64_t total, size_t most);
