// The cpy2par command: a COBOL copybook in, the parameter file that
// converts the records it describes out.
//
//   cpy2par COPYBOOK [-o FILE] [-I DIR]... [--free] [--record NAME]
//           [--recfm=F|V|VB|L] [--types NAME,...] [--float=ibm|ieee] [--ascii]
//           [--utf-8]
//   cpy2par --help | --version
//
// COPYBOOK "-" is standard input. The file goes to FILE, or to standard
// output (also for -o -); it is CP932, or UTF-8 with
// --utf-8. Faults of the copybook are "COPYBOOK:LINE: message" on the error
// stream with status 1, usage errors status 2; nothing is written then.
// Fields that are written as S fields are reported there too.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "cpy2par/copybook_source.h"

// What to make of a copybook.
struct CopybookRequest {
  std::string name;    // the copybook's path as typed, for messages and comments
  SourceForm form = SourceForm::Fixed;
  std::string record;  // empty: the first record
  bool utf8 = false;
  std::vector<std::string> includeFolders;  // where COPY members are looked up, in order
  std::string recordFormat;                 // the RECFM value to write; empty: none (fixed length)
  std::vector<std::string> types;           // the 88 names of the record types to convert; empty: all
  bool ieeeFloat = false;                   // COMP-1 and COMP-2 are IEEE floats
  bool ascii = false;                       // the records come from an ASCII system
};

// The parameter file's bytes for the copybook's bytes. False after the
// fault has been reported on err; skipped fields are reported there too.
bool copybook_parameter_file(const std::string& bytes, const CopybookRequest& request, std::string& text,
                             std::FILE* err);

// Runs the command; returns the exit status. With -o it takes over the
// interrupts of the process (interrupt_cleanup), so that none leaves a file
// of its own behind.
int run_cpy2par(int argc, char** argv, std::FILE* out, std::FILE* err);
