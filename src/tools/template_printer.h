// The parameter-file template: 63 comment lines that document the field
// letters, the format letters and one example of every keyword line.
#pragma once

#include <cstdio>

#include "platform/text_encoding.h"

// Writes the 63 template lines to stream, in CP932 or in UTF-8; neither
// flushes nor closes it.
void print_template(std::FILE* stream, TextEncoding encoding = TextEncoding::Cp932);
