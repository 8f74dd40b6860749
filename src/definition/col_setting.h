// COL, the column widths setting. The parser takes the text after the keyword's "=" sign, end of
// line removed, and returns 0, or -1 after one message naming fileName and
// fileLineNumber.
#pragma once

#include "definition/conversion_definition.h"

// COL=NONE turns the derived widths off; COL=column width (column as letters
// A..IV or as an index 0..255) sets one width 1..240, each column once.
int parse_col(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition,
              ColumnWidths& columnWidths);
