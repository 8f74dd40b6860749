// Cells named as a sheet names them: column letters and a 1-based row.
#pragma once

#include <cstdint>
#include <string>

// "A" .. "IV": the letters of a column.
std::string column_letters(uint16_t column);

// "B3": the column letters and the 1-based row of a cell.
std::string cell_address(uint16_t column, uint16_t row);
