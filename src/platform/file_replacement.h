// An output file written all or nothing. claim locks the target for the run
// (one writer at a time, see FileLock); the new contents go to a new file
// beside it, ".NAME.hoshizu-tmp.PID.RANDOM", made exclusively with the old
// file's rights; only commit puts it in the target's place: written through
// to the disk, exchanged with the old file (renameat2 RENAME_EXCHANGE, or
// renamed where no file was), the directory written through, the old file
// removed. Until then the target is never opened for writing, so a failed
// or interrupted run leaves it as it was; the new file is removed by
// abandon, by the destructor, and by the interrupt handlers. A new file
// left by a killed run has a name of its own and disturbs no later run.
//
// Several outputs (a sheet and its .IGN) are committed together by
// commit_together: all change or none. Its intent record (commit_intent.h)
// lets the next claim of the first output complete or undo a commit that a
// kill interrupted, before anything else happens to the files.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/binary_file.h"
#include "platform/file_lock.h"

class FileReplacement;

// Puts the new files of files (each begun and not yet committed) in their
// targets' places together and releases their locks. False on a failure:
// every target is then as it was, every new file removed, and the failing
// file's failure_step() and failure_error() say where and why.
[[nodiscard]] bool commit_together(std::initializer_list<FileReplacement*> files);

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
    Link,        // a symbolic link is there that is not followed
    Foreign,     // a lock another user left (lock_name(), lock_owner())
    Failed,      // no lock can be made beside it, or a link leads nowhere
  };

  // What the claim found of a commit that a killed run left unfinished.
  enum class Recovery { None, Completed, Undone };

  // Locks the output at path for the rest of the run. An existing file
  // there must be a regular file. A symbolic link is refused, or, with
  // followLink, followed to the file it names (which is then replaced and
  // the link kept) where the system's protected-symlinks rule would let an
  // open follow it: the link is the user's, or its directory's owner's, or
  // the directory is not sticky and world-writable.
  [[nodiscard]] Claim claim(const std::string& path, bool followLink);
  // The file the claim will replace: path, or where its links lead.
  const std::string& target() const { return target_; }
  // After Taken: whether the claim completed or undid a killed run's commit.
  Recovery recovery() const { return recovery_; }
  // After Foreign: the lock file's name and the user who owns it.
  const std::string& lock_name() const { return lock_.name(); }
  uid_t lock_owner() const { return lock_.owner(); }

  // Makes the new file for the claimed target: with the rights of the
  // existing file (take_over_rights), else those a new file gets. False
  // when it cannot be made or a right of the old file cannot be given
  // (errno tells why).
  [[nodiscard]] bool begin();
  // Copies the first length bytes of source, from its start, into the new
  // file (copy_file_range where the file system offers it, else reads and
  // writes). False on a failure.
  [[nodiscard]] bool copy_from(const BinaryFile& source, int64_t length);
  // A descriptor of the new file of the writer's own, readable and writable,
  // at the new file's position; the writer closes it.
  [[nodiscard]] BinaryFile open_writer() const;
  bool is_started() const { return fd_ >= 0; }
  const std::string& temporary_name() const { return temporary_; }
  // A name for a writer that can only open its file by name (the XLSX
  // library): the new file's own descriptor under /proc/self/fd, so that
  // nothing put at the temporary name meanwhile is opened instead; the
  // temporary name where /proc is not mounted.
  std::string writer_name() const;
  // The new file, not yet in place, would take the place of a file that
  // existed when begin made it: abandon leaves that file as it was.
  bool replaces_existing() const { return replacing_; }

  // Writes the new file through to the disk. False on a failure.
  [[nodiscard]] bool sync();
  // Puts the new file in the target's place (synced first when it was not)
  // and releases the lock. False on a failure; the target is then as it was
  // and the new file removed.
  [[nodiscard]] bool commit() { return commit_together({this}); }
  // Removes the new file, if any, and releases the lock.
  void abandon();

  // After a failed commit: the step that failed, in the console's words
  // ("名前の付け替え"), and the system's errno for it.
  const char* failure_step() const { return failureStep_; }
  int failure_error() const { return failureError_; }

 private:
  friend bool commit_together(std::initializer_list<FileReplacement*> files);

  bool follow_link(const std::string& path);
  Claim recover();
  bool is_still_ours() const;
  bool begin_in_place();
  bool ready_to_commit();
  bool fail_at(const char* step, int error);
  void finish_commit();
  void remove_new_file();

  FileLock lock_;
  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  int cleanupSlot_ = -1;
  bool synced_ = false;
  bool replacing_ = false;
  bool keptOld_ = false;  // in-place builds: copy_from kept the old bytes
  Recovery recovery_ = Recovery::None;
  const char* failureStep_ = "";
  int failureError_ = 0;
};
