// A sheet that keeps the cells of one row in memory: what --show writes a
// record's row into, so that it shows the very cells a conversion writes.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "sheet/cell_decision.h"
#include "sheet/cell_format.h"
#include "sheet/cell_sink.h"

struct CapturedCell {
  CellKind kind = CellKind::None;  // None: no cell at that column
  uint8_t format = 0;
  double value = 0;
  std::string text;  // a label's CP932 bytes
  std::string utf8;  // a label's exact UTF-8 form, when the writer gave one
  char prefix = sheet::kLeftPrefix;
};

class CapturedRow : public CellSink {
 public:
  // No row limit: each record's row is written in row 0 and then cleared.
  int32_t row_count() const override { return std::numeric_limits<int32_t>::max(); }
  int write_blank(int32_t row, int16_t column, uint8_t format) override;
  int write_integer(int32_t row, int16_t column, int16_t value, uint8_t format) override;
  int write_number(int32_t row, int16_t column, double value, uint8_t format) override;
  int write_label(int32_t row, int16_t column, std::string_view text, char prefix) override;
  int write_unicode_label(int32_t row, int16_t column, std::string_view text, std::string_view utf8,
                          char prefix) override;

  // The cell written at column (0..255) since the last clear.
  const CapturedCell& at(int column) const { return cells_[static_cast<size_t>(column)]; }
  void clear() { cells_.fill({}); }

 private:
  std::array<CapturedCell, sheet::kColumns> cells_{};
};
