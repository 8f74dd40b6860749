// Claiming the output file of a run, whatever its format: the lock, and
// what WRITE or the user's answer makes of an existing file.
#pragma once

#include "platform/file_replacement.h"

// What becomes of the output file at path.
enum class OutputChoice {
  Create,  // no file exists, or WRITE=O or the answer O: a new, empty file
  Append,  // WRITE=A or the answer A, on an existing file
  Cancel,  // the answer Esc; "キャンセルされました" has been printed
};

// Whether the format of the output can be appended to: the question offers
// only what it allows.
enum class AppendChoice { Offered, NotOffered };

// Locks the output at path for the run (another run writing it is refused)
// and then decides what becomes of it from writeMode (WRITE, or 0); when
// WRITE was not given and the file exists, asks until the key is O, A or Esc
// (O or Esc when append is not offered), and keeps the answer, upper case,
// in writeMode. An output that is not a regular file is refused
// after the choice, with the message of the step that cannot be made.
// Cancel after a message.
[[nodiscard]] OutputChoice claim_output(const char* path, char& writeMode, FileReplacement& replacement,
                                        AppendChoice append = AppendChoice::Offered);

// The messages of an output that cannot be made or opened, followed by the
// system's reason when error (an errno value) is not 0; both return -1.
int say_cannot_create_output(const char* path, int error = 0);
int say_cannot_open_output(const char* path, int error = 0);
// The line that gives the system's reason (an errno value) for the failure
// named on the line before.
void say_reason(int error);
// The message of an output at path whose commit failed: the step and the
// system's reason, from replacement. Returns -1.
int say_commit_failed(const char* path, const FileReplacement& replacement);
