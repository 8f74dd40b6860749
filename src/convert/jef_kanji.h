// JEF double-byte kanji to Shift-JIS. JEF is JIS X 0208 with the high bit
// set on both bytes (EUC-JP's layout), plus the double-byte blank 40 40.
#pragma once

#include "convert/gaiji_table.h"
#include "convert/geta_mark.h"

// Converts the length bytes of buffer two at a time in place and writes a NUL
// at buffer[length] (buffer holds length + 1 bytes). A pair becomes: 81 40
// (the ideographic space) for the blank 40 40 and for low-values 00 00; else
// the gaiji replacement; else the Shift-JIS code when both bytes lie in
// A1..FE; else the geta mark. A lone last byte of an odd length is no
// character and becomes 00. Returns length; a negative length counts as 0.
// getaMarks, when given, receives the number of geta marks written.
int jef_to_sjis(char* buffer, int length, const GaijiTable& gaiji, int* getaMarks = nullptr);
