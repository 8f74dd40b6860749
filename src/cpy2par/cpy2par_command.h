// The cpy2par command: a COBOL copybook in, the parameter file that
// converts the records it describes out.
//
//   cpy2par COPYBOOK [-o FILE] [--free] [--record NAME] [--utf-8]
//
// The file goes to FILE, or to standard output; it is CP932, or UTF-8 with
// --utf-8. Faults of the copybook are "COPYBOOK:LINE: message" on the error
// stream with status 1, usage errors status 2; nothing is written then.
// Fields that are written as S fields are reported there too.
#pragma once

#include <cstdio>

// Runs the command; returns the exit status.
int run_cpy2par(int argc, char** argv, std::FILE* out, std::FILE* err);
