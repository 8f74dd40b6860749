#include "run/title_rows.h"

#include <algorithm>
#include <cstring>

#include "convert/field_value.h"
#include "definition/title_heading.h"
#include "platform/console.h"
#include "platform/cut_characters.h"
#include "run/row_assembly.h"
#include "sheet/cell_text.h"

namespace {

// Copies a piece of the heading into piece, at most 239 bytes of it, cut
// before a double-byte character that would not fit whole. Returns its length.
size_t take_piece(const char* from, size_t length, char* piece) {
  size_t kept = cut_at_character(from, length, static_cast<size_t>(kMaxFieldLength));
  std::memcpy(piece, from, kept);
  piece[kept] = '\0';
  return kept;
}

// Writes the heading of one block in its fields from firstColumn: an S
// entry takes its bytes and no cell, the last entry the rest of the line.
// A piece that starts or ends inside a double-byte character has the cut
// half a blank, and its cell is counted.
int write_heading(const TitleBlock& block, int16_t firstColumn, CellOutput& cells, SheetCursor& cursor,
                  RunWarnings& warnings) {
  if (cursor.row >= cells.sink.row_count()) {
    SAY("エラー：TITLEの行が%s行を越えます\n", row_count_text(cells.sink).c_str());
    return -1;
  }
  cursor.column = firstColumn;
  const std::string& heading = block.heading;
  std::vector<size_t> cuts = cut_positions(heading, title_boundaries(block.fields));
  size_t position = 0;
  for (size_t i = 0; i < block.fields.size() && position < heading.size(); ++i) {
    const FieldSpec& field = block.fields[i];
    if (field.typeLetter != 'S') {
      bool last = i + 1 == block.fields.size();
      size_t left = heading.size() - position;
      size_t length = last ? left : std::min(left, static_cast<size_t>(field.length));
      char piece[kFieldBufferSize];
      size_t kept = take_piece(heading.data() + position, length, piece);
      bool startsInside = std::binary_search(cuts.begin(), cuts.end(), position);
      if (blank_cut_halves(piece, static_cast<int>(kept), startsInside) > 0)
        warnings.note_cell(ValueFlaw::CutCharacter, cursor.row, cursor.column);
      if (write_field_cell(field.typeLetter, field.formatLetter, piece, field.decimals, cells, cursor) < 0) return -1;
    }
    position += static_cast<size_t>(field.length);
  }
  return 0;
}

// A heading of more than blanks; with RECNO it gets the heading "RECNO"
// over the record numbers, and every heading moves one column right.
bool has_heading(const TitleBlock& block) { return block.heading.find_first_not_of(' ') != std::string::npos; }

int write_record_number_heading(const TitleBlock& block, int16_t firstColumn, CellOutput& cells, SheetCursor& cursor) {
  if (!has_heading(block)) return 0;
  cursor.column = firstColumn;
  char heading[] = "RECNO";
  return write_field_cell('K', 'L', heading, kNoDecimals, cells, cursor);
}

}  // namespace

int write_title_rows(const ConversionDefinition& definition, int16_t firstColumn, CellOutput& cells,
                     SheetCursor& cursor, RunWarnings& warnings) {
  size_t largest = 0;
  int recordColumn = definition.recordNumbers ? 1 : 0;
  for (const TitleBlock& block : definition.titleBlocks) {
    largest = std::max(largest, block.fields.size() + recordColumn);
    if (cursor.row < cells.sink.row_count() && recordColumn > 0 &&
        write_record_number_heading(block, firstColumn, cells, cursor) < 0)
      return -1;
    if (write_heading(block, static_cast<int16_t>(firstColumn + recordColumn), cells, cursor, warnings) < 0) return -1;
    ++cursor.row;
  }
  return static_cast<int>(largest);
}
