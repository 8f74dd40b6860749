// Choosing and opening a CSV file as the output of a conversion: an output
// file name ending in .csv (in any case) gets CSV instead of a worksheet.
#pragma once

#include <cstdint>

#include "csv/csv_sheet.h"
#include "definition/conversion_definition.h"

// True when path ends in ".csv", in any case.
bool is_csv_path(const char* path);

// Opens the CSV file at path into sheet, as open_output does a worksheet: a
// missing file is created; an existing one is overwritten on WRITE=O, or as
// the user answers when WRITE is not given. A CSV file is not appended to:
// WRITE=A (or the answer A) on an existing file is refused and the file left
// as it was. expectedLastColumn is the last column the rows are expected to
// reach. Returns kOpenNew, or -1 after a message.
int open_csv_output(const char* path, ConversionDefinition& definition, int16_t expectedLastColumn, CsvSheet& sheet);
