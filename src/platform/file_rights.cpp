#include "platform/file_rights.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

constexpr const char* kAccessAcl = "system.posix_acl_access";

// The names of the old file's extended attributes, NUL-separated; empty
// when it has none or its file system keeps none.
bool attribute_names(const std::string& path, std::vector<char>& names) {
  for (;;) {
    ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
    if (size < 0) return errno == ENOTSUP || errno == ENOSYS;
    names.resize(static_cast<size_t>(size));
    if (size == 0) return true;
    ssize_t got = ::listxattr(path.c_str(), names.data(), names.size());
    if (got >= 0) {
      names.resize(static_cast<size_t>(got));
      return true;
    }
    if (errno != ERANGE) return false;  // grown meanwhile: ask again
  }
}

bool copy_attribute(int fd, const std::string& path, const char* name) {
  std::vector<char> value;
  for (;;) {
    ssize_t size = ::getxattr(path.c_str(), name, nullptr, 0);
    if (size < 0) return errno == ENODATA;  // removed meanwhile
    value.resize(static_cast<size_t>(size));
    ssize_t got = ::getxattr(path.c_str(), name, value.data(), value.size());
    if (got >= 0) return ::fsetxattr(fd, name, value.data(), static_cast<size_t>(got), 0) == 0;
    if (errno != ERANGE) return false;
  }
}

}  // namespace

bool take_over_rights(int fd, const struct stat& old, const std::string& oldPath) {
  // The owner first: a change of owner clears the setuid and setgid bits.
  if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
    int ignored = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);  // the group alone, where ours
    static_cast<void>(ignored);
  }
  if (::fchmod(fd, old.st_mode & 07777) != 0) return false;
  std::vector<char> names;
  if (!attribute_names(oldPath, names)) return false;
  bool hasAcl = false;
  for (size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
    const char* name = names.data() + at;
    if (!copy_attribute(fd, oldPath, name)) return false;
    hasAcl = hasAcl || std::strcmp(name, kAccessAcl) == 0;
  }
  // A directory's default ACL gave the new file one the old file lacks.
  if (!hasAcl && ::fremovexattr(fd, kAccessAcl) != 0 && errno != ENODATA && errno != ENOTSUP) return false;
  return true;
}
