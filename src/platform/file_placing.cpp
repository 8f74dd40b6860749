/*
 * Puts a new file at its target's name with one rename, so the name does not stand empty in
 * between. place_file records in how which rename it used, and unplace_file needs that same value
 * to reverse it.
 */
#include "platform/file_placing.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>

namespace {

bool exchange(int directory, const std::string& from, const std::string& to) {
  return ::renameat2(directory, from.c_str(), directory, to.c_str(), RENAME_EXCHANGE) == 0;
}

bool rename_over(int directory, const std::string& from, const std::string& to) {
  return ::renameat(directory, from.c_str(), directory, to.c_str()) == 0;
}

}  // namespace

bool place_file(int directory, const std::string& from, const std::string& to, Placed& how) {
  struct stat there;
  if (::fstatat(directory, to.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0) {
    how = Placed::Exchanged;
    if (exchange(directory, from, to)) return true;
    // These errors mean that the exchange is not supported here, so a plain rename follows; other
    // errors are passed on in errno with both files where they were.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    how = Placed::Replaced;
    return rename_over(directory, from, to);
  }
  if (errno != ENOENT) return false;
  how = Placed::Renamed;
  if (::renameat2(directory, from.c_str(), directory, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // The second pass finds that file and exchanges with it.
  if (errno == EEXIST) return place_file(directory, from, to, how);  // made meanwhile
  return (errno == EINVAL || errno == ENOSYS) && rename_over(directory, from, to);
}

bool unplace_file(int directory, const std::string& from, const std::string& to, Placed how) {
  switch (how) {
    case Placed::Exchanged: return exchange(directory, from, to);
    case Placed::Renamed: return rename_over(directory, to, from);
    case Placed::Replaced: break;
  }
  return false;
}
