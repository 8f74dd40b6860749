// Parameter-file lines that the reader accepts but that rarely mean what
// they say. The reader notes them as it goes; the run tells them after its
// counts, with the other warnings.
#pragma once

#include "definition/conversion_definition.h"

// Notes what only the whole definition shows: J header items of odd length,
// and, for fixed-length records, header values, keys and layouts that reach
// past the record's length (the main layout's), whose bytes read as 0.
void note_definition_hints(ConversionDefinition& definition);

// Prints one hint line for each noted hint, in line order, naming the
// parameter file as fileName. Returns the number of lines printed.
int say_definition_hints(const ConversionDefinition& definition, const char* fileName);

// True when line (without its LF) is nothing but hexadecimal digits, four
// or more: a line of the record dump that /D writes under the ruler of its
// skeleton.
bool is_dump_line(const char* line);

// Prints the hint for a dump line left in the parameter file at fileLineNumber.
void say_dump_line_hint(const char* fileName, int fileLineNumber);
