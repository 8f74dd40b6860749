// An output file written all or nothing. claim locks the target for the run
// (one writer at a time, see FileLock); the new contents go to a new file
// beside it, ".NAME.hoshizu-tmp.PID.RANDOM", made exclusively; only commit
// puts it in the target's place: written through to the disk, renamed over
// the target, the directory written through. Until then the target is never
// opened for writing, so a failed or interrupted run leaves it as it was;
// the new file is removed by abandon, by the destructor, and by the
// interrupt handlers. A new file left by a killed run has a name of its own
// and disturbs no later run.
#pragma once

#include <cstdint>
#include <string>

#include "platform/binary_file.h"
#include "platform/file_lock.h"

class FileReplacement {
 public:
  FileReplacement() = default;
  // Abandons a new file that was not committed.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  enum class Claim {
    Taken,       // locked; target() is the file to replace
    Busy,        // another run is writing it
    NotRegular,  // a directory, FIFO, device or socket is there
    Link,        // a symbolic link is there, and links are not followed
    Failed,      // no lock can be made beside it, or a link leads nowhere
  };

  // Locks the output at path for the rest of the run. An existing file
  // there must be a regular file; a symbolic link is followed to the file
  // it names (which is then replaced and the link kept), or refused.
  [[nodiscard]] Claim claim(const std::string& path, bool followLink);
  const std::string& target() const { return target_; }

  // Makes the new file for the claimed target: with the mode (and, where
  // the system allows, the owner) of the existing file, else the mode a new
  // file gets. False when it cannot be made (errno tells why).
  [[nodiscard]] bool begin();
  // Copies the first length bytes of source, from its start, into the new
  // file (copy_file_range where the file system offers it, else reads and
  // writes). False on a failure.
  [[nodiscard]] bool copy_from(const BinaryFile& source, int64_t length);
  // A descriptor of the new file of the writer's own, readable and writable,
  // at the new file's position; the writer closes it.
  [[nodiscard]] BinaryFile open_writer() const;
  bool is_started() const { return fd_ >= 0; }
  // The new file, not yet in place, would take the place of a file that
  // existed when begin made it: abandon leaves that file as it was.
  bool replaces_existing() const { return replacing_; }
  const std::string& temporary_name() const { return temporary_; }
  // A name for a writer that can only open its file by name (the XLSX
  // library): the new file's own descriptor under /proc/self/fd, so that
  // nothing put at the temporary name meanwhile is opened instead; the
  // temporary name where /proc is not mounted.
  std::string writer_name() const;

  // Writes the new file through to the disk. False on a failure.
  [[nodiscard]] bool sync();
  // Puts the new file in the target's place (synced first when it was not)
  // and releases the lock. False on a failure; the new file is then removed
  // unless it is already in place.
  [[nodiscard]] bool commit();
  // Removes the new file, if any, and releases the lock.
  void abandon();

 private:
  bool is_still_ours() const;
  bool begin_in_place();
  bool commit_in_place();

  void remove_new_file();

  FileLock lock_;
  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  int cleanupSlot_ = -1;
  bool synced_ = false;
  bool replacing_ = false;
  bool keptOld_ = false;  // in-place builds: copy_from kept the old bytes
};
