// Worksheets built by hand for tests, and worksheets read back as lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One record: type and length little-endian, then data.
std::string wj2_record(uint16_t type, const std::string& data);
// The 8 data bytes of a RANGE record.
std::string wj2_range_data(uint16_t startColumn, uint16_t startRow, uint16_t endColumn, uint16_t endRow);
// BOF, RANGE with these fields, the given middle records, EOF.
std::string wj2_sheet(uint16_t endColumn, uint16_t endRow, const std::string& middle = "",
                      uint16_t startColumn = 0, uint16_t startRow = 0);

// Every record of the worksheet at path as its describing line; a reader
// fault fails the test and ends the list with "FAULT: reason".
std::vector<std::string> worksheet_lines(const std::string& path);
