// The next run's side of a commit that a kill interrupted: before anything
// else happens to an output, the intent record beside it (commit_intent.h)
// is read, and the commit completed when every new file is still where the
// commit left it, else undone. Anybody who may write in the directory may
// have put a file at the record's name, so a record is obeyed only when
// this user's run wrote it: a regular file of the user's, no link, that
// nobody else may write, whose every name is a plain name in the output's
// directory or the one the run holds beside it (the .IGN's), and whose
// files are the user's and are the very files the record names (device
// and inode). Anything else is refused, and then nothing is touched.
#pragma once

#include <string>

#include "platform/held_directory.h"

// What the recovery did, or why it did nothing.
struct RecoveryReport {
  enum class Outcome {
    None,       // no record
    Completed,  // the killed run's commit was completed
    Undone,     // it was undone: the old files are back
    Discarded,  // the record was cut while it was written, before any file moved: removed
    Cleared,    // nothing of the record was left to complete or undo: removed
    Refused,    // not obeyed; nothing was touched (refusal says why)
    Failed,     // a step failed (error); the record stays for the next run
    Busy,       // another run holds the lock of one of its files
  };
  enum class Refusal {
    None,
    Link,        // a symbolic link at the record's name
    NotRegular,  // a directory, FIFO or device there
    Owner,       // another user's file
    Writable,    // a file that others may write
    Forged,      // no record this program writes: a path, a bound passed, a foreign name
    Earlier,     // a record of the earlier layout, which held paths
    Elsewhere,   // a file in a directory that this run does not hold
    Changed,     // its files are not what it names: another file at a name
  };
  Outcome outcome = Outcome::None;
  Refusal refusal = Refusal::None;
  int error = 0;
  std::string record;  // the record's name as messages show it
};

// Settles the record beside the target name in directory (shown names the
// directory in messages), whose lock the caller holds; partner is the
// other directory the run holds (not open: none). The locks of the
// record's other files are taken for the while.
RecoveryReport recover_commit(const HeldDirectory& directory, const std::string& shown, const std::string& name,
                              const HeldDirectory& partner);
