/*
 * Puts worksheets together from the inside out: 16-bit fields make record data, records add type
 * and length, and a sheet wraps the given records between BOF with RANGE and EOF. Nothing is
 * checked on the way, so tests can also build sheets whose range and cells disagree. The way back
 * reads a file and turns its records into lines.
 */
#include "support/worksheet_bytes.h"

#include <gtest/gtest.h>

#include "wj2/worksheet_reader.h"

std::string wj2_u16(uint16_t value) {
  return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// The length field has 16 bits, so data must stay within 65535 bytes to be framed correctly.
std::string wj2_record(uint16_t type, const std::string& data) {
  return wj2_u16(type) + wj2_u16(static_cast<uint16_t>(data.size())) + data;
}

std::string wj2_range_data(uint16_t startColumn, uint16_t startRow, uint16_t endColumn, uint16_t endRow) {
  return wj2_u16(startColumn) + wj2_u16(startRow) + wj2_u16(endColumn) + wj2_u16(endRow);
}

std::string wj2_label(uint16_t column, uint16_t row, char prefix, const std::string& text) {
  // A text of "AB" gives 1 + 2 + 2 + 1 + 2 + 2 = 10 data bytes.
  return wj2_record(0x0F, '\xFF' + wj2_u16(column) + wj2_u16(row) + prefix + text + std::string(2, '\0'));
}

std::string wj2_sheet(uint16_t endColumn, uint16_t endRow, const std::string& middle, uint16_t startColumn,
                      uint16_t startRow) {
  return wj2_record(0, std::string("\x01\x06", 2)) +
         wj2_record(6, wj2_range_data(startColumn, startRow, endColumn, endRow)) + middle + wj2_record(1, "");
}

std::vector<std::string> worksheet_lines(const std::string& path) {
  std::vector<WorksheetRecord> records;
  std::string error;
  bool whole = read_worksheet_file(path, records, error);
  std::vector<std::string> lines;
  // Described before the fault is looked at, so the records read up to it stay in the list.
  for (const WorksheetRecord& record : records) lines.push_back(describe_record(record));
  if (!whole) {
    ADD_FAILURE() << path << ": " << error;
    lines.push_back("FAULT: " + error);
  }
  return lines;
}
