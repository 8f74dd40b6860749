// The intent record of a commit that puts several new files in place
// together: written beside the first target before any file moves, removed
// once all have, so that a run killed in between leaves a record from which
// the next run into that output completes the commit or undoes it, as a
// database journal does. Its name is ".NAME.hoshizu-intent"; its fields,
// each ended by a NUL byte:
//
//   "hoshizu-intent 2"            what the file is, and its layout
//   the number of files           decimal
//   per file, numbers decimal:
//     "1" or "0"                  a file existed at the target (it is exchanged) or not
//     device, inode               of the directory that holds the file's two names
//     device, inode, size, time   of the new file: where it lies tells how far the commit came
//     device, inode, size, time   of the old file at the target (all 0 when none existed)
//                                 (time: of the last change of its bytes, in ns; with the
//                                 size it tells a file from a later one that got its inode)
//     target                      the file's name in that directory: no '/', not "." or ".."
//     temporary                   the new file's own name there, ".TARGET.hoshizu-tmp.…"
//   "end"
//
// A record without its end was cut while it was written, before any file
// moved. Layout 1, which held absolute paths and only the new files'
// identities, is recognised and never obeyed.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

// What follows a target's name in the name of its new file beside it
// (".TARGET.hoshizu-tmp.PID.RANDOM"): the names a record may give temporaries.
inline constexpr char kTemporaryMark[] = ".hoshizu-tmp.";

// Which file a name holds.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  uint64_t modified = 0;  // ns since the epoch
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the file whose stat is info.
FileIdentity identity_of(const struct stat& info);

// One file of the record, its fields as listed above.
struct IntentEntry {
  bool existed = false;
  uint64_t directoryDevice = 0;
  uint64_t directoryInode = 0;
  FileIdentity made;  // the new file
  FileIdentity old;   // the file at the target, when one existed
  std::string target;
  std::string temporary;
  bool operator==(const IntentEntry&) const = default;
};

// What a record's bytes are.
enum class IntentLayout {
  Whole,      // a record of this layout, every field sound
  Cut,        // the start of one, ended before its end: it was cut while written
  Earlier,    // a record of layout 1
  Malformed,  // anything else: a field out of its bounds, a path for a name, bytes past the end
};

// Records of more files or bytes are never written, and refused when read.
inline constexpr size_t kIntentMostFiles = 16;
inline constexpr size_t kIntentMostBytes = 64 * 1024;

// The record's name beside target, a name in the same directory.
std::string intent_name(const std::string& target);

// The record's bytes for entries.
std::string format_intent(const std::vector<IntentEntry>& entries);
// Reads a record's bytes; entries holds them when Whole.
IntentLayout parse_intent(const std::string& bytes, std::vector<IntentEntry>& entries);

// Writes the record at name in the directory open as directory, anew
// (never over a file there), and writes it and the directory through to
// the disk. False, with errno set, on a failure (nothing is left then).
[[nodiscard]] bool write_intent(int directory, const std::string& name, const std::vector<IntentEntry>& entries);
