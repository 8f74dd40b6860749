// Worksheets built by hand for tests, and worksheets read back as lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A 16-bit field little-endian, as a record stores it.
std::string wj2_u16(uint16_t value);
// One record: type and length little-endian, then data.
std::string wj2_record(uint16_t type, const std::string& data);
// The 8 data bytes of a RANGE record.
std::string wj2_range_data(uint16_t startColumn, uint16_t startRow, uint16_t endColumn, uint16_t endRow);
// A LABEL record of format 0xFF: place, prefix, text, its zero and the extra zero byte.
std::string wj2_label(uint16_t column, uint16_t row, char prefix, const std::string& text);
// BOF, RANGE with these fields, the given middle records, EOF.
std::string wj2_sheet(uint16_t endColumn, uint16_t endRow, const std::string& middle = "",
                      uint16_t startColumn = 0, uint16_t startRow = 0);

// Every record of the worksheet at path as its describing line; a reader
// fault fails the test and ends the list with "FAULT: reason".
std::vector<std::string> worksheet_lines(const std::string& path);
