// The parameter file reader: line 1 is the main field layout, then keyword
// lines, TITLE blocks and comments. Every faulty line is reported before the
// reader fails.
#pragma once

#include "definition/conversion_definition.h"
#include "frame/work_buffer.h"

// Reads the parameter file at path (as typed: it names the file in
// messages) into definition and columnWidths, using buffer for the lines.
// Returns 0 when the definition is complete, -1 after the messages.
int read_parameter_file(const char* path, ConversionDefinition& definition, ColumnWidths& columnWidths,
                        WorkBuffer& buffer);
