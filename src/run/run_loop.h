// The conversion run: input records to worksheet rows.
#pragma once

#include <cstdint>

#include "frame/program_state.h"

// Converts the input file into the worksheet by the definition in state.
// On return endColumn holds the run's end column (existing data, TITLE
// rows) and state.cursor.row the row after the last row written.
// Returns 0, or -1 after a printed message.
int run_conversion(const char* parameterPath, const char* inputPath, const char* outputPath, ProgramState& state,
                   int16_t& endColumn);
