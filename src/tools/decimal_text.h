// Decimal numbers in text, as the command line and the console give them.
#pragma once

#include <cstdint>
#include <string_view>

// The C library's decimal conversion: leading blanks, a sign, then the digits
// up to the first other character; 0 when no digit follows. Values beyond 32
// bits stay at the nearest 32-bit limit instead of wrapping.
int32_t leading_decimal(std::string_view text);

// True when the whole text is one decimal number (an optional sign and at
// least one digit); value gets it, held at the 32-bit limits like above.
bool whole_decimal(std::string_view text, int32_t& value);
