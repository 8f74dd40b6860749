#include "platform/scratch_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/interrupt_cleanup.h"
#include "platform/path.h"

namespace {

constexpr const char* kMark = ".hoshizu-parts.";

// The names in the directory held at fd; false when any entry is not a
// regular file of this user's.
bool own_files_only(int fd, std::vector<std::string>& names) {
  DIR* entries = ::fdopendir(::dup(fd));
  if (!entries) return false;
  bool own = true;
  while (const dirent* entry = ::readdir(entries)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info;
    own = own && ::fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
          info.st_uid == ::geteuid();
    names.push_back(name);
  }
  ::closedir(entries);
  return own;
}

// Removes every entry of the directory held at fd when each is a regular
// file of this user's; false, touching nothing, when one is not.
bool empty_directory(int fd) {
  std::vector<std::string> names;
  if (!own_files_only(fd, names)) return false;
  bool emptied = true;
  for (const std::string& name : names) emptied = ::unlinkat(fd, name.c_str(), 0) == 0 && emptied;
  return emptied;
}

// The process id a scratch directory's name holds after the mark, or 0.
long process_of(const std::string& name, size_t markEnd) {
  char* end = nullptr;
  long pid = std::strtol(name.c_str() + markEnd, &end, 10);
  return end && *end == '.' && pid > 0 ? pid : 0;
}

// A directory left by a killed run of this user's: checked on the
// directory it names, opened without following a link, then emptied and
// removed.
void remove_if_left(int parent, const std::string& name, size_t markEnd) {
  long pid = process_of(name, markEnd);
  if (pid == 0 || (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)) return;
  int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct stat info;
  bool ours = ::fstat(fd, &info) == 0 && info.st_uid == ::geteuid() && (info.st_mode & 07777) == 0700;
  if (ours && empty_directory(fd)) ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
  ::close(fd);
}

}  // namespace

void remove_left_scratch_directories(int directory, const std::string& outputName) {
  std::string prefix = name_beside(outputName, kMark);
  // The held descriptor may be one that cannot be read: the same directory, opened to read.
  int parent = ::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent < 0) return;
  DIR* entries = ::fdopendir(::dup(parent));
  if (entries) {
    while (const dirent* entry = ::readdir(entries)) {
      std::string name = entry->d_name;
      if (name.compare(0, prefix.size(), prefix) == 0) remove_if_left(parent, name, prefix.size());
    }
    ::closedir(entries);
  }
  ::close(parent);
}

bool ScratchDirectory::fail(int error) {
  remove();
  errno = error;
  return false;
}

bool ScratchDirectory::make(int directory, const std::string& outputName) {
  remove();
  remove_left_scratch_directories(directory, outputName);
  parent_ = ::fcntl(directory, F_DUPFD_CLOEXEC, 0);
  if (parent_ < 0) return fail(errno);
  std::string name = name_beside(outputName, run_suffix(kMark));
  cleanupSlot_ = interrupt_cleanup::add_directory(parent_, name);
  if (cleanupSlot_ < 0) return fail(ENAMETOOLONG);
  if (::mkdirat(parent_, name.c_str(), 0700) != 0) return fail(errno);
  name_ = name;
  fd_ = ::openat(parent_, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat info;
  if (fd_ < 0 || ::fstat(fd_, &info) != 0) return fail(errno);
  if (info.st_uid != ::geteuid()) {
    name_.clear();  // not the one made here: another's, left as it is
    return fail(EEXIST);
  }
  // What a umask took away is given back; nothing more than the owner's.
  if (::fchmod(fd_, 0700) != 0) return fail(errno);
  heldName_ = "/proc/self/fd/" + std::to_string(fd_);
  return true;
}

void ScratchDirectory::remove() {
  if (fd_ >= 0) {
    empty_directory(fd_);
    ::close(fd_);
  }
  if (!name_.empty()) ::unlinkat(parent_, name_.c_str(), AT_REMOVEDIR);
  interrupt_cleanup::remove(cleanupSlot_);
  if (parent_ >= 0) ::close(parent_);
  name_.clear();
  heldName_.clear();
  parent_ = -1;
  fd_ = -1;
  cleanupSlot_ = -1;
}
