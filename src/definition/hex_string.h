// Decoding of hexadecimal digit pairs, for keys written x"..." and for the
// codes of the gaiji definition file.
#pragma once

// Replaces the first half of the NUL-terminated text by the bytes its digit
// pairs stand for, and ends them with a NUL. Returns -1, changing nothing,
// when the text has an odd number of characters. Characters that are no
// hexadecimal digit are decoded by the same arithmetic, not refused.
int decode_hex_string(char* text);
