// The four values a record dump works from, taken from the command line or
// asked for on the console.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The longest file name the dump takes, in bytes: a DOS path without its zero byte.
inline constexpr size_t kMaxDumpNameLength = 259;

struct DumpRequest {
  std::string inputName;     // as typed; compared byte for byte with skeletonName
  int32_t recordLength = 0;  // bytes per record, not yet checked
  int32_t recordNumber = 0;  // which record to dump, from 1, not yet checked
  std::string skeletonName;  // the parameter-file skeleton to write
  bool guessLayout = false;  // --guess: the ruler is guessed; a length of 0 (or none typed) is guessed too
};

// Takes the values from the arguments after the mode argument (argv[2] on)
// and asks on the console for those missing, in order (with guessLayout set
// first, an empty answer for the length is 0). Returns 0, or -1 after
// printing why: a name too long on the command line, or the input ending at a
// prompt (a cancel).
int gather_dump_request(int argc, char** argv, DumpRequest& request);
