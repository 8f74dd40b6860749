#include "run/row_cells.h"

#include <cstring>

#include "sheet/cell_format.h"
#include "sheet/cell_writers.h"

namespace {

// The most a W field's Unicode text takes: 3 bytes for each 2 of the field.
constexpr size_t kMostUnicodeText = (kMaxFieldLength + 1) / 2 * 3;
// Every column's label at its longest, and the room for one more field.
constexpr size_t kTextsSize = size_t{kColumnCount} * (sheet::kMaxLabelText + kMostUnicodeText) + kFieldRoomSize;
// A number cell keeps its own digits where a label keeps its texts.
static_assert(kMaxDecimalDigits <= sheet::kMaxLabelText + kMostUnicodeText);

}  // namespace

RowCells::RowCells()
    : cells_(std::make_unique<PlacedCell[]>(kColumnCount)), texts_(std::make_unique<char[]>(kTextsSize)) {}

void RowCells::clear() {
  count_ = 0;
  flaws_.clear();
  used_ = 0;
}

void RowCells::keep_digits() {
  // A number's own digits move from behind the room to the row's texts.
  Cell& cell = cells_[count_ - 1].cell;
  char* kept = texts_.get() + used_;
  std::memmove(kept, cell.text.data(), cell.text.size());
  cell.text = std::string_view(kept, cell.text.size());
  used_ += cell.text.size();
}

void RowCells::keep_unicode() {
  // The Unicode text moves from behind the room to right after the label's.
  Cell& cell = cells_[count_ - 1].cell;
  char* kept = texts_.get() + used_;
  std::memmove(kept, cell.unicode.data(), cell.unicode.size());
  cell.unicode = std::string_view(kept, cell.unicode.size());
  used_ += cell.unicode.size();
}

int RowCells::write(CellSink& sink, int32_t row, RunWarnings* warnings) {
  if (sink.write_row_cells(row, cells_.get(), count_) != 0) return say_cannot_write_cell();
  if (warnings) {
    for (const Flaw& flaw : flaws_) warnings->note_cell(flaw.flaw, row, flaw.column);
  }
  return 0;
}
