// One writer at a time for an output file: a lock file beside it, named
// ".NAME.hoshizu-lock", held with flock for the whole run and removed at
// its end. A second run into the same file finds it held and gives up at
// once instead of waiting. A lock file left by a killed run is not held by
// anybody and is taken over by the next run; one that another user left
// and this run may not open is reported as that user's.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/held_directory.h"

class FileLock {
 public:
  enum class Outcome {
    Taken,    // this run holds the file
    Busy,     // another run holds it
    Foreign,  // a lock file of another user's that this run may not open: owner()
    Failed,   // no lock file can be made beside it (errno tells why)
  };

  FileLock() = default;
  // Releases the lock and removes its file.
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Locks the file named name in directory without waiting; shown names
  // the directory in messages ("" or "sub/").
  [[nodiscard]] Outcome take(const HeldDirectory& directory, const std::string& shown, const std::string& name);
  // The same for the file at the path target, its directory opened for it.
  [[nodiscard]] Outcome take(const std::string& target);
  // Releases the lock and removes its file; nothing when not taken.
  void release();
  // The lock file's name as messages show it, once take was asked.
  const std::string& name() const { return shownName_; }
  // After Foreign: the user who owns the lock file.
  uid_t owner() const { return owner_; }

 private:
  Outcome refused();

  HeldDirectory directory_;
  std::string name_;  // in directory_
  std::string shownName_;
  uid_t owner_ = 0;
  int fd_ = -1;
  int cleanupSlot_ = -1;
};
