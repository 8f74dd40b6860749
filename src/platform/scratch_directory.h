// A directory of the run's own for the scratch files of a library that
// writes them by name (the workbook library's parts): hidden beside the
// output, made in the output's held directory through its descriptor (so
// that no link swapped in on the output's path can place it elsewhere), mode
// 0700, held open from the moment it is made, removed on every way out,
// interrupts included. One that a killed run left is removed by the next run
// into that output.
#pragma once

#include <string>

class ScratchDirectory {
 public:
  ScratchDirectory() = default;
  ~ScratchDirectory() { remove(); }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  // Makes ".NAME.hoshizu-parts.PID.RANDOM" for the output named outputName
  // in the directory open as directory (which this keeps a descriptor of),
  // first removing what killed runs of this user left there for that
  // output. False, with errno, when it cannot be made.
  [[nodiscard]] bool make(int directory, const std::string& outputName);
  // The name the library is given: the held directory through /proc, so
  // that no link on the output's path can turn its files elsewhere.
  const std::string& path() const { return heldName_; }
  // Removes the directory and the files in it; nothing when none was made.
  void remove();

 private:
  bool fail(int error);

  std::string name_;      // in parent_, beside the output
  std::string heldName_;  // /proc/self/fd/N
  int parent_ = -1;       // the output's directory
  int fd_ = -1;
  int cleanupSlot_ = -1;
};

// Removes the scratch directories for the output named outputName in the
// directory open as directory that a run of this user left when it was
// killed: a directory (never a link) of this user's, mode 0700, whose
// process is gone, holding only this user's regular files. Anything else of
// that name is left as it is.
void remove_left_scratch_directories(int directory, const std::string& outputName);
