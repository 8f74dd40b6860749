/*
 * Looks at what is on disk after a run: directory entries carrying the program's own marker, and a
 * file's permission bits.
 */
#include "support/own_files.h"

#include <sys/stat.h>

#include <filesystem>

std::vector<std::string> own_files(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    std::string name = entry.path().filename();
    if (name.find(".hoshizu-") != std::string::npos) names.push_back(name);
  }
  return names;
}

mode_t mode_of(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return 0;
  // Drops the file type and the set-id and sticky bits.
  return info.st_mode & 0777;
}
