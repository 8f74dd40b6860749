// The records a layout guess looks at: a few hundred of one file, each as
// it came (after its descriptor or line end), not all of the same length.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct RecordSample {
  std::vector<std::string> records;
  // The ruler's columns: the longest record's length.
  size_t width() const {
    size_t widest = 0;
    for (const std::string& record : records) widest = record.size() > widest ? record.size() : widest;
    return widest;
  }
};
