#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/binary_file.h"
#include "platform/interrupt_cleanup.h"
#include "platform/path.h"

FileLock::~FileLock() { release(); }

// The lock file cannot be opened: another user's (a run of root's that was
// killed leaves one of mode 0600), or no file can be made there.
FileLock::Outcome FileLock::refused(const std::string& name) {
  int error = errno;
  struct stat info;
  if ((error == EACCES || error == EPERM) && ::lstat(name.c_str(), &info) == 0 && info.st_uid != ::geteuid()) {
    owner_ = info.st_uid;
    return Outcome::Foreign;
  }
  errno = error;
  return Outcome::Failed;
}

FileLock::Outcome FileLock::take(const std::string& target) {
  release();
  std::string name = name_beside(target, ".hoshizu-lock");
  name_ = name;
  for (int attempt = 0; attempt < 100; ++attempt) {
    interrupt_cleanup::Hold hold;  // made and recorded together
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return refused(name);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      int error = errno;
      ::close(fd);
      errno = error;
      return error == EWOULDBLOCK ? Outcome::Busy : Outcome::Failed;
    }
    // The holder removes the lock file while it still holds it, so a run
    // may lock a file just removed: the lock holds only when the file
    // locked is still the one at the name.
    if (is_file_at(fd, name)) {
      cleanupSlot_ = interrupt_cleanup::add(name);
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
