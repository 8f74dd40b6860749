// The record dump: one sample record of an input file becomes a new
// parameter-file skeleton.
#pragma once

#include "platform/text_encoding.h"
#include "platform/work_buffer.h"

// Runs the dump with the program's arguments (argv[1] is the mode); asks on
// the console for the values the arguments lack; writes the skeleton's texts
// in skeletonEncoding. With guessLayout the skeleton's ruler is guessed
// from the records around the dumped one, and a record length of 0 (or an
// empty answer) from the input's bytes. Returns 0, or -1 after an error or
// a cancel.
int record_dump(int argc, char** argv, WorkBuffer& buffer, TextEncoding skeletonEncoding = TextEncoding::Cp932,
                bool guessLayout = false);
