// The intent record of a commit that puts several new files in place
// together: written beside the first target before any file moves, removed
// once all have, so that a run killed in between leaves a record from which
// the next run into that output completes the commit or undoes it, as a
// database journal does. Its name is ".NAME.hoshizu-intent"; its fields,
// each ended by a NUL byte:
//
//   "hoshizu-intent 1"            what the file is, and its layout
//   the number of files           decimal
//   per file:
//     "1" or "0"                  a file existed at the target (it is exchanged) or not
//     device, inode               of the new file, decimal: where it lies tells how far the commit came
//     target                      the path it goes to, absolute
//     temporary                   the new file's own name, absolute
//   "end"
//
// A record without its end was cut while it was written, before any file
// moved, and is dropped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One file of the record, its fields as listed above.
struct IntentEntry {
  bool existed = false;
  uint64_t device = 0;
  uint64_t inode = 0;
  std::string target;
  std::string temporary;
};

// The record's name beside target.
std::string intent_name(const std::string& target);

// Writes the record at name anew and writes it and its directory through
// to the disk. False, with errno set, on a failure (nothing is left then).
[[nodiscard]] bool write_intent(const std::string& name, const std::vector<IntentEntry>& entries);
// Reads the record at name. False when there is none, or it is cut or not
// such a record.
bool read_intent(const std::string& name, std::vector<IntentEntry>& entries);
