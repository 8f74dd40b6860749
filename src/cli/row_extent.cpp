/*
 * Measures a definition that has been read: the cells of its widest row, held to the kColumnCount
 * limit, and the total length of its main layout.
 */
#include "cli/row_extent.h"

#include "platform/console.h"

namespace {

// Cells of one row of this layout, without the header items.
int cell_fields(const FieldLayout& layout) {
  int cells = 0;
  for (int i = 0; i < layout.fieldCount; ++i) {
    char type = layout.fields[i].typeLetter;
    // Blank, digit and S types take no cell, so entries typed Z, S and K count 2.
    if (type != ' ' && !(type >= '0' && type <= '9') && type != 'S') ++cells;
  }
  return cells;
}

}  // namespace

int check_widest_row(const ConversionDefinition& definition) {
  // Header items and the record number widen the rows of every layout alike.
  int headers = definition.head1Count() + definition.head2Count() + (definition.recordNumbers ? 1 : 0);
  int widest = 0;
  for (int slot = 0; slot < definition.layoutCount; ++slot) {
    int cells = cell_fields(definition.layouts[slot]) + headers;
    // Exactly kColumnCount cells still fit.
    if (cells > kColumnCount) {
      SAY("HEAD1, HEAD2, フィールドの指定の数が多すぎます  (Max %d 個)\n", kColumnCount);
      return -1;
    }
    if (cells > widest) widest = cells;
  }
  return widest;
}

int16_t compute_record_length(const ConversionDefinition& definition) {
  const FieldLayout& main = definition.layouts[0];
  int total = 0;
  for (int i = 0; i < main.fieldCount; ++i) total += main.fields[i].length;
  return static_cast<int16_t>(total);
}
