// Whole files at once, for tools that read a small text and write another:
// the read, and a write that never leaves a half-written file behind.
#pragma once

#include <string>

// Reads the file at path into bytes. False, with the system's reason in
// error, when it cannot be read.
bool read_whole_file(const std::string& path, std::string& bytes, std::string& error);

// Writes bytes as the file at path: into a new file beside it, then renamed
// over it, so that a failed run leaves whatever was at path as it was. The
// new file gets the permissions a created file gets. False, with the
// system's reason in error.
bool replace_whole_file(const std::string& path, const std::string& bytes, std::string& error);
