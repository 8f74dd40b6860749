// A cell sink for tests that keeps each cell as a readable line instead of
// writing a file: "D1 label 'H1", "G1 integer 123".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sheet/cell_sink.h"

class RecordingSink : public CellSink {
 public:
  std::vector<std::string> cells;
  bool fail = false;  // every write fails while set

  int write_blank(int32_t row, int16_t column, uint8_t) override { return add(row, column, "blank"); }
  int write_integer(int32_t row, int16_t column, int16_t value, uint8_t) override {
    return add(row, column, "integer " + std::to_string(value));
  }
  int write_number(int32_t row, int16_t column, double value, uint8_t) override {
    return add(row, column, "number " + std::to_string(value));
  }
  int write_label(int32_t row, int16_t column, std::string_view text, char prefix) override {
    return add(row, column, "label " + std::string(1, prefix) + std::string(text));
  }

 private:
  int add(int32_t row, int16_t column, const std::string& what) {
    if (fail) return -1;
    std::string name;
    if (column >= 26) name += static_cast<char>('A' + column / 26 - 1);
    name += static_cast<char>('A' + column % 26);
    cells.push_back(name + std::to_string(row + 1) + " " + what);
    return 0;
  }
};
