// Field-definition and output-format lines: a ruler drawn over the record,
// one column per record byte, with a type letter where each field starts, and
// below it a format letter under the first column of a field.
#pragma once

#include "definition/conversion_definition.h"

// Answer of parse_field_line for a line holding a character that no
// field-definition line may hold; nothing has been printed.
inline constexpr int NotAFieldLine = 1;
// Answer of parse_format_line for a line that is no output-format line.
inline constexpr int NotAFormatLine = 1;

// Parses a field-definition line into layout, whatever slot it stands in.
// Returns 0, -1 after one message naming fileName and fileLineNumber, or
// NotAFieldLine; layout changes only on 0.
int scan_field_line(const char* line, const char* fileName, int fileLineNumber, FieldLayout& layout);

// Parses a field-definition line into a new layout in slot layoutCount and
// counts it. Returns 0, -1 after one message naming fileName and
// fileLineNumber, or NotAFieldLine; the definition changes only on 0.
int parse_field_line(const char* line, const char* fileName, int fileLineNumber, ConversionDefinition& definition);

// Applies an output-format line (without its LF) to the newest layout: the
// character under the first column of a field becomes its format letter.
// Returns 0, or NotAFormatLine, changing nothing, for any other line.
int parse_format_line(const char* line, ConversionDefinition& definition);

// The same for one layout; a null layout only has the line recognised.
int apply_format_line(const char* line, FieldLayout* layout);
