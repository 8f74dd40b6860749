// An output file written all or nothing. claim resolves the target's
// directory once and holds it (HeldDirectory): every later step names its
// file in it through that descriptor. It locks the target for the run (one
// writer at a time, see FileLock); the new contents go to a new file beside
// it, ".NAME.hoshizu-tmp.PID.RANDOM", made exclusively with the old file's
// rights; only commit puts it in the target's place: written through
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
// kill interrupted, before anything else happens to the files
// (commit_recovery.h); doc/commit-path.md follows every step.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/binary_file.h"
#include "platform/commit_recovery.h"
#include "platform/file_lock.h"
#include "platform/held_directory.h"

class FileReplacement;
struct JointCommit;

// Puts the new files of files (each begun and not yet committed) in their
// targets' places together and releases their locks. False on a failure:
// every target is then as it was, every new file removed, and the failing
// file's failure_step() and failure_error() say where and why; only when
// taking a placed file back failed too does a target hold its new file
// (holds_new()), and the intent record stays for the next run to settle.
[[nodiscard]] bool commit_together(std::initializer_list<FileReplacement*> files);

// A file that a commit (or a run) could not remove after the outputs were
// in place: its name as messages show it, and the system's reason.
struct Leftover {
  std::string file;
  int error = 0;
};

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
    Unknown,     // the system cannot tell what is there (failure_error(): not ENOENT)
    Refused,     // an intent record beside it is not obeyed (recovery_report())
  };

  // Locks the output at path for the rest of the run. An existing file
  // there must be a regular file. A symbolic link is refused, or, with
  // followLink, followed to the file it names (which is then replaced and
  // the link kept) where the system's protected-symlinks rule would let an
  // open follow it: the link is the user's, or its directory's owner's, or
  // the directory is not sticky and world-writable.
  [[nodiscard]] Claim claim(const std::string& path, bool followLink);
  // The same for a path whose directory the caller holds already: the
  // file named by path's last component in directory.
  [[nodiscard]] Claim claim(const HeldDirectory& directory, const std::string& path, bool followLink);
  // The directory of a file that a commit together with this one puts in
  // place (the .IGN's): a record of a killed commit may name files there.
  void settle_also_in(const HeldDirectory& directory) { partner_ = directory.copy(); }
  // The file the claim will replace: path, or where its links lead, as
  // messages show it.
  const std::string& target() const { return target_; }
  // After Taken: whether a file was at the target, and its stat.
  bool target_exists() const { return exists_; }
  const struct stat& target_info() const { return targetInfo_; }
  // After Taken: the existing target opened for reading (not a link).
  BinaryFile open_target() const;
  // After Taken: whether the system lets this run's user write the
  // existing target (asked, not opened), or make a file in its directory.
  bool may_write_target() const;
  // The held directory of the target, for files of the run's own beside it,
  // and the target's name there.
  int directory_fd() const { return directory_.fd(); }
  const std::string& target_name() const { return name_; }
  // A path to that same directory for calls that take only a path: its
  // descriptor under /proc/self/fd, or the directory as given where /proc
  // is not mounted.
  std::string directory_path() const;
  // After Taken or Refused: what the claim did with, or found of, a commit
  // that a killed run left unfinished.
  const RecoveryReport& recovery_report() const { return recovery_; }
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
  // After a failed commit: the target holds the new file, as a failed undo
  // left it; the intent record (intent_record()) stays for the next run.
  bool holds_new() const { return holdsNew_; }
  const std::string& intent_record() const { return intentRecord_; }
  // After a commit that succeeded: what it could not remove (an old file,
  // the intent record); the next run clears it.
  const std::vector<Leftover>& leftovers() const { return leftovers_; }

 private:
  friend struct JointCommit;

  // Benchmark builds make a second converter with HOSHIZU_OUTPUT_IN_PLACE,
  // to measure what the all-or-nothing commit costs: it writes the target
  // itself, as the converter once did (truncated when started, kept up to
  // the copied length for an append), with no new file, no sync and no
  // rename. The lock stays. Never for a program that users run: a failed
  // run damages the target.
#ifdef HOSHIZU_OUTPUT_IN_PLACE
  static constexpr bool kInPlace = true;
#else
  static constexpr bool kInPlace = false;
#endif

  Claim look_at_target(bool followLink);
  Claim recover();
  bool fail_claim(int error);
  bool is_still_ours() const;
  bool begin_in_place();
  bool ready_to_commit();
  bool fail_at(const char* step, int error);
  void finish_commit();
  void remove_new_file();
  void forget_commit();

  FileLock lock_;
  HeldDirectory directory_;
  HeldDirectory partner_;
  std::string shownDirectory_;  // the directory as messages show it: "" or "sub/"
  std::string name_;            // the target's name in directory_
  std::string target_;
  std::string temporaryName_;  // in directory_
  std::string temporary_;      // as messages show it
  bool exists_ = false;
  struct stat targetInfo_ {};
  int fd_ = -1;
  int cleanupSlot_ = -1;
  bool synced_ = false;
  bool replacing_ = false;
  bool keptOld_ = false;  // in-place builds: copy_from kept the old bytes
  RecoveryReport recovery_;
  const char* failureStep_ = "";
  int failureError_ = 0;
  bool holdsNew_ = false;
  std::string intentRecord_;
  std::vector<Leftover> leftovers_;
};
