#include "platform/file_replacement.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/interrupt_cleanup.h"
#include "platform/path.h"

namespace {

constexpr int kAttempts = 16;

// Benchmark builds make a second converter with HOSHIZU_OUTPUT_IN_PLACE, to
// measure what the all-or-nothing commit costs: it writes the target itself,
// as the converter once did (truncated when started, kept up to the copied
// length for an append), with no new file, no sync and no rename. The lock
// stays. Never for a program that users run: a failed run damages the target.
#ifdef HOSHIZU_OUTPUT_IN_PLACE
constexpr bool kInPlace = true;
#else
constexpr bool kInPlace = false;
#endif

// ".hoshizu-tmp.PID.RANDOM": what the file is, whose it is, and a part no
// other run can guess.
std::string temporary_suffix() {
  unsigned long long random = 0;
  if (::getrandom(&random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
    random = static_cast<unsigned long long>(::clock()) ^ reinterpret_cast<uintptr_t>(&random);
  }
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, ".hoshizu-tmp.%ld.%016llx", static_cast<long>(::getpid()), random);
  return suffix;
}

// The replaced file's access rights go to the new one; its owner too where
// the system lets this run give it (as root), else the new file is ours.
void take_over_mode(int fd, const struct stat& old) {
  if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
    int ignored = ::fchown(fd, old.st_uid, old.st_gid);
    static_cast<void>(ignored);
  }
  ::fchmod(fd, old.st_mode & 0777);
}

bool sync_directory_of(const std::string& path) {
  std::string directory = split_path(path).directory;
  int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool synced = ::fsync(fd) == 0 || errno == EINVAL;  // a file system that cannot sync a directory
  ::close(fd);
  return synced;
}

// The plain way, for file systems without copy_file_range between the two.
bool copy_by_reading(int from, int to, off_t in, off_t out, int64_t length) {
  std::vector<char> block(1 << 20);
  while (in < length) {
    size_t want = static_cast<size_t>(std::min<int64_t>(length - in, static_cast<int64_t>(block.size())));
    ssize_t got = ::pread(from, block.data(), want, in);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    for (ssize_t done = 0; done < got;) {
      ssize_t put = ::pwrite(to, block.data() + done, static_cast<size_t>(got - done), out);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return false;
      done += put;
      out += put;
    }
    in += got;
  }
  return true;
}

}  // namespace

FileReplacement::~FileReplacement() { abandon(); }

FileReplacement::Claim FileReplacement::claim(const std::string& path, bool followLink) {
  abandon();
  target_ = path;
  if (is_symbolic_link(path)) {
    if (!followLink) return Claim::Link;
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved)) return Claim::Failed;
    target_ = resolved;
  }
  if (path_kind(target_) == PathKind::Other) return Claim::NotRegular;
  switch (lock_.take(target_)) {
    case FileLock::Outcome::Taken: return Claim::Taken;
    case FileLock::Outcome::Busy: return Claim::Busy;
    case FileLock::Outcome::Failed: break;
  }
  return Claim::Failed;
}

bool FileReplacement::begin() {
  remove_new_file();
  if constexpr (kInPlace) return begin_in_place();
  struct stat old;
  bool replacing = ::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string name = name_beside(target_, temporary_suffix());
    interrupt_cleanup::Hold hold;  // made and recorded together
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return false;
    cleanupSlot_ = interrupt_cleanup::add(name);
    if (cleanupSlot_ < 0) {
      ::unlink(name.c_str());
      ::close(fd);
      errno = ENAMETOOLONG;
      return false;
    }
    if (replacing) take_over_mode(fd, old);
    replacing_ = replacing;
    temporary_ = name;
    fd_ = fd;
    synced_ = false;
    return true;
  }
  return false;
}

// The target itself, opened as it is: copy_from keeps its first bytes, and
// open_writer empties it when nothing was kept.
bool FileReplacement::begin_in_place() {
  fd_ = ::open(target_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  temporary_ = target_;
  replacing_ = path_kind(target_) == PathKind::Regular;
  keptOld_ = false;
  synced_ = false;
  return fd_ >= 0;
}

bool FileReplacement::copy_from(const BinaryFile& source, int64_t length) {
  if constexpr (kInPlace) {
    keptOld_ = source.length() >= length && ::ftruncate(fd_, length) == 0;
    return keptOld_;
  }
  off_t in = 0, out = 0;
  while (in < length) {
    ssize_t copied = ::copy_file_range(source.descriptor(), &in, fd_, &out, static_cast<size_t>(length - in), 0);
    if (copied > 0) continue;
    if (copied == 0) return false;  // the source is shorter than length
    if (errno == EINTR) continue;
    if (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)
      return copy_by_reading(source.descriptor(), fd_, in, out, length);
    return false;
  }
  return true;
}

BinaryFile FileReplacement::open_writer() const {
  if (kInPlace && fd_ >= 0 && !keptOld_ && ::ftruncate(fd_, 0) != 0) return BinaryFile();
  return BinaryFile::adopt(fd_ >= 0 ? ::fcntl(fd_, F_DUPFD_CLOEXEC, 0) : -1);
}

std::string FileReplacement::writer_name() const {
  if (fd_ < 0) return temporary_;
  std::string byDescriptor = "/proc/self/fd/" + std::to_string(fd_);
  struct stat open, named;
  bool same = ::fstat(fd_, &open) == 0 && ::stat(byDescriptor.c_str(), &named) == 0 &&
              open.st_dev == named.st_dev && open.st_ino == named.st_ino;
  return same ? byDescriptor : temporary_;
}

bool FileReplacement::sync() {
  synced_ = fd_ >= 0 && (kInPlace || ::fsync(fd_) == 0);
  return synced_;
}

// The name still leads to the file made by begin (nobody put another there).
bool FileReplacement::is_still_ours() const { return is_file_at(fd_, temporary_); }

bool FileReplacement::commit() {
  if (fd_ < 0) return false;
  if constexpr (kInPlace) return commit_in_place();
  if ((!synced_ && !sync()) || !is_still_ours() || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
    abandon();
    return false;
  }
  interrupt_cleanup::remove(cleanupSlot_);
  cleanupSlot_ = -1;
  replacing_ = false;
  ::close(fd_);
  fd_ = -1;
  bool synced = sync_directory_of(target_);
  lock_.release();
  return synced;
}

bool FileReplacement::commit_in_place() {
  ::close(fd_);
  fd_ = -1;
  lock_.release();
  return true;
}

void FileReplacement::abandon() {
  remove_new_file();
  lock_.release();
}

void FileReplacement::remove_new_file() {
  if (fd_ < 0) return;
  interrupt_cleanup::remove(cleanupSlot_);
  cleanupSlot_ = -1;
  if (!kInPlace && is_still_ours()) ::unlink(temporary_.c_str());
  ::close(fd_);
  fd_ = -1;
}
