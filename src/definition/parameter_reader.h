// The parameter file reader: line 1 is the main field layout, then keyword
// lines, TITLE blocks and comments. Every faulty line is reported before the
// reader fails.
#pragma once

#include "definition/conversion_definition.h"
#include "definition/line_source.h"
#include "platform/work_buffer.h"

// The longest line of a parameter file, in bytes with its LF.
inline constexpr int kMaxParameterLineBytes = 8192;

// Reads the parameter file at path (as typed: it names the file in
// messages) into definition and columnWidths, using buffer for the lines.
// Returns 0 when the definition is complete, -1 after the messages.
[[nodiscard]] int read_parameter_file(const char* path, ConversionDefinition& definition, ColumnWidths& columnWidths,
                        WorkBuffer& buffer);

// The same over lines that come from elsewhere: reads every line of lines
// as the lines of the parameter file named fileName.
int read_parameter_lines(LineSource& lines, const char* fileName, ConversionDefinition& definition,
                         ColumnWidths& columnWidths, WorkBuffer& buffer);
