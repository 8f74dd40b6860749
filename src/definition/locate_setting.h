// LOCATE, the sheet setting of the first cell written. The parser takes the text after the keyword's "=" sign, end of
// line removed, and returns 0, or -1 after one message naming fileName and
// fileLineNumber.
#pragma once

#include "definition/conversion_definition.h"

// LOCATE=B2: the first cell written, "$" marks (B$2$) taking the column or
// row as written when appending. Rows 1..8192, columns A..IV.
int parse_locate(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition);
