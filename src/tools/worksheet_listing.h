// Lists a WJ2 worksheet for people, in UTF-8: its cells as CSV, or its raw
// records one a line.
//
// The CSV covers the sheet from cell A1 to the last row and the last column
// that hold a cell: line n is row n, field k is column k, every line has the
// same number of fields, and a position without a cell is an empty field.
// The fields are those of csv/csv_text.h.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "csv/csv_text.h"
#include "wj2/worksheet_reader.h"

// The cells of the records as CSV. False, with the reason in error, when a
// cell record cannot be decoded.
bool cells_as_csv(const std::vector<WorksheetRecord>& records, std::string& csv, std::string& error);

// One line per record: its offset in the file, in hexadecimal, and what it
// holds ("000000 BOF 0601", "000036 LABEL A1 ff 'text").
std::string records_listing(const std::vector<WorksheetRecord>& records);

// Lists the worksheet at path on out, as CSV or (records true) record by
// record, as it reads the file, in memory that does not grow with it. A
// fault goes to err, naming the file. Returns the exit status: 0, or 1 when
// the file cannot be read, is no worksheet of this kind (the records before
// the fault are still listed; the CSV is not begun), or out refuses a write.
int list_worksheet(const std::string& path, bool records, std::FILE* out, std::FILE* err);
