// Paths split into drive, directory, base name and extension, and joined
// back, as the DOS path services do; the running program's own path, hidden
// names beside a file (a run's own among them), and absolute paths.
#pragma once

#include <string>
#include <string_view>

struct PathParts {
  std::string drive;      // always empty on POSIX
  std::string directory;  // up to and including the last '/'
  std::string baseName;   // the file name without its extension
  std::string extension;  // without the point; empty when none
};

PathParts split_path(std::string_view path);
// Joins the parts; a point goes before a non-empty extension.
std::string join_path(const PathParts& parts);
// The full path of the running executable, from the system where it can,
// else argv0 as given.
std::string program_path(const char* argv0);
// A hidden name beside path, in its directory: "." + its file name + suffix
// ("out/a.wj2" with ".x" gives "out/.a.wj2.x"); a file name over 200 bytes
// keeps its first 183 and "~" with 16 hexadecimal digits of its hash.
std::string name_beside(std::string_view path, std::string_view suffix);
// mark + "PID.RANDOM" (".hoshizu-tmp." gives ".hoshizu-tmp.4242.0123456789abcdef"):
// a suffix for name_beside that says whose run made the name, with a part
// no other run can guess.
std::string run_suffix(std::string_view mark);
// path as an absolute path, from the current directory when relative (as
// it is, when the current directory cannot be told).
std::string absolute_path(const std::string& path);
// True for a name of a file in a directory: not empty, no '/', not "." or
// "..", within the system's limit of a name.
bool is_plain_name(std::string_view name);
