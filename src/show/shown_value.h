// A cell as the sheet shows it, for the console: a label's text, a number
// in the format its cell carries (1,234.50, ¥1,234, (1,234), 12.5%,
// 1.23E+03, a day of the date format as 2026-11-02, or as General shows it).
#pragma once

#include <string>

#include "show/captured_row.h"

// The number as a cell of this format byte shows it; the default format
// shows as General, this program's global format. The yen sign is U+00A5
// for a UTF-8 console, else the CP932 byte 5C, which CP932 shows as one.
std::string shown_number(double value, uint8_t format, bool utf8Console);

// What the cell shows, in the console's spelling (a label's CP932 bytes
// turned into UTF-8 for a UTF-8 console). An empty string for a blank cell.
std::string shown_cell(const CapturedCell& cell, bool utf8Console);
