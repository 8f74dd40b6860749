// The number cell's reading of a value's "%f" text, worked out from the
// value itself: the hot path of number fields, which then need no text.
#pragma once

#include "worksheet/cell_text.h"

// Sets number to what read_cell_number gives for the "%f" text of value
// (write_fixed_text), bit for bit, without writing the text. False, number
// untouched, for the values it does not cover: whole numbers of 2^64 and
// more, fractions of 2^33 and more, infinities and NaN; their text must then
// be written and read.
bool read_fixed_number(double value, NumberText& number);
