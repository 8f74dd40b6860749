// Field-definition and output-format lines: a ruler drawn over the record,
// one column per record byte, with a type letter where each field starts, and
// below it a format letter under the first column of a field.
#pragma once

#include <vector>

#include "definition/conversion_definition.h"

// Answer of parse_field_line for a line holding a character that no
// field-definition line may hold; nothing has been printed.
inline constexpr int NotAFieldLine = 1;
// Answer of parse_format_line for a line that is no output-format line.
inline constexpr int NotAFormatLine = 1;

// Parses a field-definition line into layout, whatever slot it stands in.
// Returns 0, -1 after one message naming fileName and fileLineNumber, or
// NotAFieldLine; layout changes only on 0, and then hints (if given) gets
// the line's J fields of odd length and fields with more than one decimals
// digit.
int scan_field_line(const char* line, const char* fileName, int fileLineNumber, FieldLayout& layout,
                    std::vector<DefinitionHint>* hints = nullptr);

// Parses a field-definition line into a new layout in slot layoutCount and
// counts it, with its hints. Returns 0, -1 after one message naming fileName
// and fileLineNumber, or NotAFieldLine; the definition changes only on 0.
int parse_field_line(const char* line, const char* fileName, int fileLineNumber, ConversionDefinition& definition);

// Applies an output-format line (without its LF) to the newest layout: the
// character under the first column of a field becomes its format letter.
// Returns 0, or NotAFormatLine, changing nothing, for any other line. A
// fileLineNumber above 0 notes the hint of a letter under no field's first
// column.
int parse_format_line(const char* line, ConversionDefinition& definition, int fileLineNumber = 0);

// The same for one layout; a null layout only has the line recognised.
// hints, if given, gets the hint of the line fileLineNumber.
int apply_format_line(const char* line, FieldLayout* layout, std::vector<DefinitionHint>* hints = nullptr,
                      int fileLineNumber = 0);
