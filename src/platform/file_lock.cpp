#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/interrupt_cleanup.h"
#include "platform/path.h"

namespace {

// The file open as fd is the one at name in directory itself.
bool is_file_at(int fd, int directory, const std::string& name) {
  struct stat open, named;
  return ::fstat(fd, &open) == 0 && ::fstatat(directory, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

}  // namespace

FileLock::~FileLock() { release(); }

// The lock file cannot be opened: another user's (a run of root's that was
// killed leaves one of mode 0600), or no file can be made there.
FileLock::Outcome FileLock::refused() {
  int error = errno;
  struct stat info;
  if ((error == EACCES || error == EPERM) &&
      ::fstatat(directory_.fd(), name_.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && info.st_uid != ::geteuid()) {
    owner_ = info.st_uid;
    return Outcome::Foreign;
  }
  errno = error;
  return Outcome::Failed;
}

FileLock::Outcome FileLock::take(const HeldDirectory& directory, const std::string& shown, const std::string& name) {
  release();
  directory_ = directory.copy();
  name_ = name_beside(name, ".hoshizu-lock");
  shownName_ = shown + name_;
  if (!directory_.is_open()) return Outcome::Failed;
  const int at = directory_.fd();
  for (int attempt = 0; attempt < 100; ++attempt) {
    interrupt_cleanup::Hold hold;  // made and recorded together
    int fd = ::openat(at, name_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return refused();
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      int error = errno;
      // Not held by another run: the file, perhaps made just now, goes.
      if (error != EWOULDBLOCK && is_file_at(fd, at, name_)) ::unlinkat(at, name_.c_str(), 0);
      ::close(fd);
      errno = error;
      return error == EWOULDBLOCK ? Outcome::Busy : Outcome::Failed;
    }
    // The holder removes the lock file while it still holds it, so a run
    // may lock a file just removed: the lock holds only when the file
    // locked is still the one at the name.
    if (is_file_at(fd, at, name_)) {
      cleanupSlot_ = interrupt_cleanup::add(at, name_);
      fd_ = fd;
      return Outcome::Taken;
    }
    ::close(fd);
  }
  return Outcome::Busy;
}

FileLock::Outcome FileLock::take(const std::string& target) {
  std::string directory = split_path(target).directory;
  return take(HeldDirectory::open(directory), directory, target.substr(directory.size()));
}

void FileLock::release() {
  if (fd_ < 0) return;
  interrupt_cleanup::remove(cleanupSlot_);
  cleanupSlot_ = -1;
  ::unlinkat(directory_.fd(), name_.c_str(), 0);
  ::close(fd_);
  fd_ = -1;
}
