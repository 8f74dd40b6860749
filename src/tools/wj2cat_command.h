// The wj2cat command: a WJ2 worksheet listed as CSV in UTF-8, as its raw
// records, or written as an XLSX workbook.
//
//   wj2cat [--records] FILE
//   wj2cat --xlsx FILE.WJ2 FILE.xlsx
//   wj2cat --help | --version
//
// FILE "-" is standard input. Messages are English, on the error stream.
#pragma once

#include <cstdio>

// Runs the command; returns the exit status: 0, 1 when the worksheet cannot
// be read or the output written, 2 for a usage error. --xlsx takes over the
// interrupts of the process (interrupt_cleanup) while it writes.
int run_wj2cat(int argc, char** argv, std::FILE* out, std::FILE* err);
