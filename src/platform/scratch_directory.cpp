#include "platform/scratch_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/interrupt_cleanup.h"
#include "platform/path.h"

namespace {

constexpr const char* kMark = ".hoshizu-parts.";

// ".hoshizu-parts.PID.RANDOM": what it is, whose run made it, and a part no
// other run can guess.
std::string scratch_suffix() {
  unsigned long long random = 0;
  if (::getrandom(&random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random))
    random = static_cast<unsigned long long>(::clock()) ^ reinterpret_cast<uintptr_t>(&random);
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, "%s%ld.%016llx", kMark, static_cast<long>(::getpid()), random);
  return suffix;
}

std::string directory_of(const std::string& path) {
  std::string directory = split_path(path).directory;
  return directory.empty() ? "." : directory;
}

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

void remove_left_scratch_directories(const std::string& outputPath) {
  std::string beside = name_beside(outputPath, kMark);
  std::string prefix = beside.substr(beside.rfind('/') + 1);  // rfind gives npos + 1 = 0 without a '/'

  int parent = ::open(directory_of(outputPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

bool ScratchDirectory::make(const std::string& outputPath) {
  remove();
  remove_left_scratch_directories(outputPath);
  std::string name = name_beside(outputPath, scratch_suffix());
  int slot = interrupt_cleanup::add_directory(name);
  if (slot < 0) {
    errno = ENAMETOOLONG;
    return false;
  }
  if (::mkdir(name.c_str(), 0700) != 0) {
    int error = errno;
    interrupt_cleanup::remove(slot);
    errno = error;
    return false;
  }
  name_ = name;
  cleanupSlot_ = slot;
  fd_ = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  // What a umask took away is given back; nothing more than the owner's.
  if (fd_ < 0 || ::fchmod(fd_, 0700) != 0) {
    int error = errno;
    remove();
    errno = error;
    return false;
  }
  heldName_ = "/proc/self/fd/" + std::to_string(fd_);
  return true;
}

void ScratchDirectory::remove() {
  if (name_.empty()) return;
  if (fd_ >= 0) {
    empty_directory(fd_);
    ::close(fd_);
  }
  ::rmdir(name_.c_str());
  interrupt_cleanup::remove(cleanupSlot_);
  name_.clear();
  heldName_.clear();
  fd_ = -1;
  cleanupSlot_ = -1;
}
