#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/interrupt_cleanup.h"
#include "platform/path.h"

namespace {

// The lock file is removed by its holder while it still holds it, so a run
// may lock a file that was just removed: it holds the lock only when the
// file it locked is still the one at the name.
bool still_at_name(int fd, const std::string& name) {
  struct stat held, named;
  return ::fstat(fd, &held) == 0 && ::lstat(name.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

}  // namespace

FileLock::~FileLock() { release(); }

FileLock::Outcome FileLock::take(const std::string& target) {
  release();
  std::string name = name_beside(target, ".hoshizu-lock");
  for (int attempt = 0; attempt < 100; ++attempt) {
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return Outcome::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      int error = errno;
      ::close(fd);
      errno = error;
      return error == EWOULDBLOCK ? Outcome::Busy : Outcome::Failed;
    }
    if (still_at_name(fd, name)) {
      cleanupSlot_ = interrupt_cleanup::add(name);
      name_ = name;
      fd_ = fd;
      return Outcome::Taken;
    }
    ::close(fd);
  }
  return Outcome::Busy;
}

void FileLock::release() {
  if (fd_ < 0) return;
  interrupt_cleanup::remove(cleanupSlot_);
  cleanupSlot_ = -1;
  ::unlink(name_.c_str());
  ::close(fd_);
  fd_ = -1;
}
