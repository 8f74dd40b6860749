// The records of a worksheet that are not cells, in file order:
//
//   BOF      type 0x0000, 2 bytes: 01 06 (file format 0x0601)
//   RANGE    type 0x0006, 8 bytes: start column, start row, end column,
//            end row (16 bits each); written as zeros, the end fields are
//            set after the run
//   WINDOW1  type 0x0007, 32 bytes: the window settings of a fresh sheet
//   COLW1    type 0x0008, 3 bytes: column (16 bits), width in characters
//            (one byte); one per column that has a width
//   ...      the cells
//   EOF      type 0x0001, no data
//
// Each writer prints nothing and returns 0, or non-zero when the record
// could not be written; the caller reports it under the record's name.
#pragma once

#include <cstdint>

#include "wj2/worksheet_file.h"

[[nodiscard]] int write_bof(WorksheetFile& file);
[[nodiscard]] int write_range(WorksheetFile& file);
[[nodiscard]] int write_window1(WorksheetFile& file);
// column 0..255 (A..IV), width 1..240.
[[nodiscard]] int write_colw(WorksheetFile& file, int16_t column, uint8_t width);
// The last record. It also writes out everything still buffered, so that a
// write failure of any earlier record is reported here at the latest.
[[nodiscard]] int write_eof(WorksheetFile& file);
