// Reads a WJ2 worksheet back: its records, and the cells decoded from them,
// with one-line descriptions for people. Strict: anything that is not
// exactly what a worksheet of this program holds is reported, never
// guessed around.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/cell_address.h"
#include "sheet/cell_decision.h"

struct WorksheetRecord {
  uint16_t type = 0;
  std::string data;   // the data bytes, header not included
  size_t offset = 0;  // where the record starts in the file
};

// A cell record taken apart.
struct DecodedCell {
  CellKind kind = CellKind::None;  // Blank, Integer, Number or Label
  uint8_t format = 0;
  uint16_t column = 0;
  uint16_t row = 0;
  double value = 0.0;  // Integer and Number
  std::string text;    // Label, without its prefix and zero bytes
  char prefix = 0;     // Label
};

// Splits the bytes of a worksheet into records. Fails with a reason in error
// when the first record is not BOF, a record is cut short, or the bytes do
// not end with the EOF record; records then holds the complete records
// before the fault.
bool read_records(std::string_view bytes, std::vector<WorksheetRecord>& records, std::string& error);

// The same for the file at path.
bool read_worksheet_file(const std::string& path, std::vector<WorksheetRecord>& records, std::string& error);

bool is_cell_record(uint16_t type);

// Takes a BLANK, INTEGER, NUMBER or LABEL record apart. Fails with a reason
// when the record is not a cell, has the wrong length, lacks its extra zero
// byte (a LABEL its terminator and extra byte), or lies outside the sheet.
bool decode_cell(const WorksheetRecord& record, DecodedCell& cell, std::string& error);

// One line for a cell: "NUMBER B3 82 123.45", "LABEL A1 ff 'text".
std::string describe_cell(const DecodedCell& cell);

// One line for any record: "BOF 0601", "RANGE 0 0 5 10", "COLW1 IV 12", "WINDOW1 00 00 ...", the
// cell lines, "BAD ..." for a malformed cell, "RECORD 0042 len 5" otherwise.
std::string describe_record(const WorksheetRecord& record);
