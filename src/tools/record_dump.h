// The record dump: one sample record of an input file becomes a new
// parameter-file skeleton.
#pragma once

#include "platform/work_buffer.h"

// Runs the dump with the program's arguments (argv[1] is the mode); asks on
// the console for the values the arguments lack. Returns 0, or -1 after an
// error or a cancel.
int record_dump(int argc, char** argv, WorkBuffer& buffer);
