// The number cell's reading of a value's "%f" text, worked out from the
// value itself: the hot path of number fields, which then need no text.
#pragma once

#include <cstdint>

#include "convert/number_text.h"

// Sets number to what read_cell_number gives for the "%f" text of value
// (write_fixed_text; an infinity is written as the largest double of its
// sign), bit for bit, without writing the text, however long the text would
// be. False, number untouched, for the values it does not cover: fractions
// of 2^33 and more (below 2^53) and NaN; their text must then be written and
// read.
bool read_fixed_number(double value, NumberText& number);

// What read_fixed_number gives for the value of a whole number below 2^53
// scaled down by decimals (kNoDecimals counts as 0; one multiplication by
// 0.1 a place) and negated when negative, worked out from the whole number:
// the scaled value lies so close to magnitude / 10^decimals that its "%f"
// text shows that quotient exactly. False, number untouched, where that is
// not sure (more than 6 decimals, or a quotient of 10^8 or more): ask
// read_fixed_number then.
bool read_scaled_fixed_number(uint64_t magnitude, uint8_t decimals, bool negative, NumberText& number);
