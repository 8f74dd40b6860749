/*
 * Names cells from 0-based columns and rows.
 */
#include "sheet/cell_address.h"

std::string column_letters(uint16_t column) {
  std::string letters;
  // Column 255: 9 - 1 gives I, remainder 21 gives V.
  if (column >= 26) letters += static_cast<char>('A' + column / 26 - 1);
  letters += static_cast<char>('A' + column % 26);
  return letters;
}

std::string cell_address(uint16_t column, uint16_t row) { return column_letters(column) + std::to_string(row + 1); }
