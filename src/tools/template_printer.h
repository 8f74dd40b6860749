// The parameter-file template: 63 comment lines that document the field
// letters, the format letters and one example of every keyword line.
#pragma once

#include <cstdio>

// Writes the 63 template lines to stream; neither flushes nor closes it.
void print_template(std::FILE* stream);
