// Whole files at once, for tools that read a small text and write another:
// the read, and a write that never leaves a half-written file behind.
#pragma once

#include <string>

#include "platform/file_replacement.h"

// Reads the file at path into bytes. False, with the system's reason in
// error, when it cannot be read.
bool read_whole_file(const std::string& path, std::string& bytes, std::string& error);

// Writes bytes as the contents of the new file of a begun replacement and
// puts it in place. False, with errno telling why, when any step fails; the
// replacement is then abandoned and its target left as it was.
[[nodiscard]] bool commit_whole_file(FileReplacement& replacement, const std::string& bytes);

// Writes bytes as the file at path, all or nothing (see FileReplacement):
// one writer at a time, a symbolic link followed to the file it names, the
// mode of the file replaced. A directory, FIFO or device at path is refused.
// False, with the reason in error.
bool replace_whole_file(const std::string& path, const std::string& bytes, std::string& error);
