// A strict reader of the worksheets this program writes, for tests: every
// record framed exactly, every cell record with its extra zero byte, BOF
// first and EOF last. Lenient readers accept files that break these rules,
// so end-to-end tests walk the bytes here too.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sheet {

struct Record {
  uint16_t type = 0;
  std::string data;
};

// The records in file order; a record that runs past the end of the bytes
// ends the list and fails the test.
std::vector<Record> records_of(const std::string& bytes);

// Success when the bytes are a worksheet of this program's kind: BOF 0x0601
// first, EOF last with nothing after it, the fixed data lengths of RANGE,
// WINDOW1, COLW1, BLANK, INTEGER and NUMBER, and LABELs of n + 8 bytes whose
// text is followed by two zero bytes.
::testing::AssertionResult strictly_valid(const std::string& bytes);

// The cells in file order, one readable line each: "B3 '山田商店" (a label
// with its prefix, decoded from Shift-JIS), "C3 12 #FF" (an INTEGER),
// "D3 1.5 #82" (a NUMBER), "E3 blank #82".
std::vector<std::string> cell_lines(const std::string& bytes);

// The column widths of the COLW1 records, as "A=14".
std::vector<std::string> width_lines(const std::string& bytes);

// The RANGE record's four fields: start column, start row, end column, end row.
std::vector<int> range_of(const std::string& bytes);

// The name of a 0-based column: 0 is A, 255 is IV.
std::string column_name(int column);

}  // namespace sheet
