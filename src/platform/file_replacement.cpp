/*
 * Prepares new contents for an output file while holding a lock beside it. claim resolves the
 * target, takes the lock and settles what an earlier commit left; begin then opens the file to
 * fill, copy_from and open_writer fill it, and sync flushes it. Names are resolved against the
 * held directory descriptor, and device and inode numbers are compared where a name might lead
 * elsewhere. With kInPlace the target itself is written instead of a temporary file beside it.
 */
#include "platform/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/commit_intent.h"
#include "platform/file_rights.h"
#include "platform/interrupt_cleanup.h"
#include "platform/path.h"

namespace {

// How often begin tries for a temporary name not yet in use before it gives up.
constexpr int kAttempts = 16;

// The plain way, for file systems without copy_file_range between the two.
bool copy_by_reading(int from, int to, off_t in, off_t out, int64_t length) {
  std::vector<char> block(1 << 20);
  // Goes on from the offsets the caller reached, so bytes already copied are not copied again.
  while (in < length) {
    size_t want = static_cast<size_t>(std::min<int64_t>(length - in, static_cast<int64_t>(block.size())));
    ssize_t got = ::pread(from, block.data(), want, in);
    if (got < 0 && errno == EINTR) continue;
    // An end of file before length counts as a failure too.
    if (got <= 0) return false;
    // pwrite may take only part of the block; out moves with each part, in only once the block is
    // written.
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

// A name under which the file at name in the directory open as directory
// can be reached by calls that take only a path (the extended attributes).
std::string reachable_name(int directory, const std::string& name, const std::string& shown) {
  // A path through the descriptor stays in the held directory even if that is renamed; the shown
  // path serves when /proc does not lead to the same file.
  std::string byDescriptor = "/proc/self/fd/" + std::to_string(directory) + "/" + name;
  struct stat there, named;
  bool same = ::fstatat(directory, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
              ::lstat(byDescriptor.c_str(), &named) == 0 && there.st_dev == named.st_dev &&
              there.st_ino == named.st_ino;
  return same ? byDescriptor : shown;
}

}  // namespace

FileReplacement::~FileReplacement() { abandon(); }

// Keeps the error in the object as well as in errno, which later calls may change. Callers drop
// the result with a comma and return their own Claim.
bool FileReplacement::fail_claim(int error) {
  failureError_ = error;
  errno = error;
  return false;
}

FileReplacement::Claim FileReplacement::claim(const std::string& path, bool followLink) {
  return claim(HeldDirectory::open(split_path(path).directory), path, followLink);
}

FileReplacement::Claim FileReplacement::claim(const HeldDirectory& directory, const std::string& path,
                                              bool followLink) {
  // Has to come first: removing an earlier new file still needs the old directory_ and
  // temporaryName_.
  abandon();
  shownDirectory_ = split_path(path).directory;
  name_ = path.substr(shownDirectory_.size());
  target_ = path;
  exists_ = false;
  recovery_ = RecoveryReport{};
  failureStep_ = "";
  failureError_ = 0;
  directory_ = directory.copy();
  if (!directory_.is_open()) return fail_claim(errno), Claim::Failed;
  if (!is_plain_name(name_)) return Claim::NotRegular;  // "dir/", ".": a directory
  // Links are resolved before the lock is taken, so the lock file lies beside the real file and
  // runs that come through different links meet at the same lock.
  Claim found = look_at_target(followLink);
  if (found != Claim::Taken) return found;
  switch (lock_.take(directory_, shownDirectory_, name_)) {
    case FileLock::Outcome::Taken: break;
    case FileLock::Outcome::Busy: return Claim::Busy;
    case FileLock::Outcome::Foreign: return Claim::Foreign;
    case FileLock::Outcome::Failed: return fail_claim(errno), Claim::Failed;
  }
  return recover();
}

// What is at the target's name: only a missing file is no file; a link is
// followed (or refused) to the directory and name it leads to.
FileReplacement::Claim FileReplacement::look_at_target(bool followLink) {
  struct stat& info = targetInfo_;
  // Taken means here only that the claim may go on; the lock is not held yet.
  if (::fstatat(directory_.fd(), name_.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? Claim::Taken : (fail_claim(errno), Claim::Unknown);
  if (S_ISLNK(info.st_mode)) {
    if (!followLink) return Claim::Link;
    HeldDirectory there;
    std::string name = name_;
    if (!directory_.follow_link(there, name)) {
      if (errno == EISDIR) return Claim::NotRegular;
      return errno == EACCES ? Claim::Link : (fail_claim(errno), Claim::Failed);
    }
    directory_ = std::move(there);
    name_ = name;
    char resolved[4096];
    std::string byDescriptor = "/proc/self/fd/" + std::to_string(directory_.fd());
    // The descriptor's link gives the directory's full path for the shown names; if it cannot be
    // read, the earlier directory stays.
    ssize_t length = ::readlink(byDescriptor.c_str(), resolved, sizeof resolved - 1);
    shownDirectory_ = length > 0 ? std::string(resolved, static_cast<size_t>(length)) + "/" : shownDirectory_;
    target_ = shownDirectory_ + name_;
    // Until now info described the link, not the file it leads to.
    if (::fstatat(directory_.fd(), name_.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
      return fail_claim(errno), Claim::Unknown;
  }
  exists_ = true;
  return S_ISREG(info.st_mode) ? Claim::Taken : Claim::NotRegular;
}

// Before anything else happens to the target: a commit that a killed run
// left beside it is completed or undone; then what is at the target now.
FileReplacement::Claim FileReplacement::recover() {
  // Runs under the lock just taken; each outcome that ends the claim gives the lock back.
  recovery_ = recover_commit(directory_, shownDirectory_, name_, partner_);
  switch (recovery_.outcome) {
    case RecoveryReport::Outcome::Refused: lock_.release(); return Claim::Refused;
    case RecoveryReport::Outcome::Failed: lock_.release(); return fail_claim(recovery_.error), Claim::Refused;
    case RecoveryReport::Outcome::Busy: lock_.release(); return Claim::Busy;
    default: break;
  }
  // Looked at again, since the recovery may have changed what is at the name.
  exists_ = ::fstatat(directory_.fd(), name_.c_str(), &targetInfo_, AT_SYMLINK_NOFOLLOW) == 0;
  if (exists_ || errno == ENOENT) return Claim::Taken;
  // Stored before the release, whose system calls may change errno.
  fail_claim(errno);
  lock_.release();
  return Claim::Unknown;
}

std::string FileReplacement::directory_path() const {
  std::string byDescriptor = "/proc/self/fd/" + std::to_string(directory_.fd());
  struct stat named;
  bool same = ::stat(byDescriptor.c_str(), &named) == 0 && directory_.is(named);
  return same ? byDescriptor : shownDirectory_;
}

BinaryFile FileReplacement::open_target() const {
  // A link put at the name since the claim is not followed: the open fails.
  return BinaryFile::adopt(::openat(directory_.fd(), name_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
}

bool FileReplacement::may_write_target() const {
  // A rename asks for rights on the directory alone, so an existing file's own write right is
  // asked here. For a missing file the directory must allow writing and searching.
  const char* name = exists_ ? name_.c_str() : ".";
  return ::faccessat(directory_.fd(), name, exists_ ? W_OK : W_OK | X_OK, AT_EACCESS) == 0;
}

bool FileReplacement::begin() {
  // Drops the file of an earlier begin but keeps the lock.
  remove_new_file();
  if constexpr (kInPlace) return begin_in_place();
  struct stat old;
  bool replacing = false;
  if (::fstatat(directory_.fd(), name_.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0)
    replacing = S_ISREG(old.st_mode);
  else if (errno != ENOENT)
    return false;  // only a missing file is no file: its rights would be lost
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string name = name_beside(name_, run_suffix(kTemporaryMark));
    interrupt_cleanup::Hold hold;  // made and recorded together
    // O_EXCL guarantees a file of this run's own; a name in use leads to the next attempt.
    int fd = ::openat(directory_.fd(), name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return false;
    cleanupSlot_ = interrupt_cleanup::add(directory_.fd(), name);
    // A file that cannot be recorded for the interrupt cleanup, or cannot take over the old file's
    // rights, is removed again.
    if (cleanupSlot_ < 0 ||
        (replacing && !take_over_rights(fd, old, reachable_name(directory_.fd(), name_, target_)))) {
      // Saved because the cleanup calls below may change errno.
      int error = cleanupSlot_ < 0 ? ENAMETOOLONG : errno;
      interrupt_cleanup::remove(cleanupSlot_);
      cleanupSlot_ = -1;
      ::unlinkat(directory_.fd(), name.c_str(), 0);
      ::close(fd);
      errno = error;
      return false;
    }
    // Members are set only on success, so after a failure fd_ is still -1 and remove_new_file has
    // nothing to do.
    replacing_ = replacing;
    temporaryName_ = name;
    temporary_ = shownDirectory_ + name;
    fd_ = fd;
    synced_ = false;
    return true;
  }
  return false;
}

// The target itself, opened as it is: copy_from keeps its first bytes, and
// open_writer empties it when nothing was kept.
bool FileReplacement::begin_in_place() {
  // Opened without O_TRUNC, since the old bytes may still be wanted.
  fd_ = ::openat(directory_.fd(), name_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  temporaryName_ = name_;
  temporary_ = target_;
  replacing_ = exists_;
  keptOld_ = false;
  synced_ = false;
  return fd_ >= 0;
}

bool FileReplacement::copy_from(const BinaryFile& source, int64_t length) {
  if constexpr (kInPlace) {
    // In place nothing is copied: the file is cut to length, so 250 bytes with a length of 100
    // keep their first 100. A source shorter than length keeps nothing.
    keptOld_ = source.length() >= length && ::ftruncate(fd_, length) == 0;
    return keptOld_;
  }
  off_t in = 0, out = 0;
  while (in < length) {
    // May copy less than asked; it moves in and out itself, and the loop asks for the rest.
    ssize_t copied = ::copy_file_range(source.descriptor(), &in, fd_, &out, static_cast<size_t>(length - in), 0);
    if (copied > 0) continue;
    if (copied == 0) return false;  // the source is shorter than length
    if (errno == EINTR) continue;
    // The system cannot copy between these two files this way, so reading and writing takes over
    // at the offsets reached.
    if (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)
      return copy_by_reading(source.descriptor(), fd_, in, out, length);
    return false;
  }
  return true;
}

BinaryFile FileReplacement::open_writer() const {
  if (kInPlace && fd_ >= 0 && !keptOld_ && ::ftruncate(fd_, 0) != 0) return BinaryFile();
  // A duplicate, so that closing the writer leaves fd_ open for sync and is_still_ours. Both share
  // one file position, which copy_from does not move.
  return BinaryFile::adopt(fd_ >= 0 ? ::fcntl(fd_, F_DUPFD_CLOEXEC, 0) : -1);
}

std::string FileReplacement::writer_name() const {
  if (fd_ < 0) return temporary_;
  std::string byDescriptor = "/proc/self/fd/" + std::to_string(fd_);
  struct stat open, named;
  bool same = ::fstat(fd_, &open) == 0 && ::stat(byDescriptor.c_str(), &named) == 0 &&
              open.st_dev == named.st_dev && open.st_ino == named.st_ino;
  // The descriptor's path reaches the open file even if its name has been given to another.
  return same ? byDescriptor : temporary_;
}

bool FileReplacement::sync() {
  // False when no file was begun; in place it succeeds without an fsync.
  synced_ = fd_ >= 0 && (kInPlace || ::fsync(fd_) == 0);
  return synced_;
}

// The name still leads to the file made by begin (nobody put another there).
bool FileReplacement::is_still_ours() const {
  struct stat open, named;
  return ::fstat(fd_, &open) == 0 &&
         ::fstatat(directory_.fd(), temporaryName_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// Notes the failed step and its error for the caller to ask; unlike fail_claim it leaves errno
// alone.
bool FileReplacement::fail_at(const char* step, int error) {
  failureStep_ = step;
  failureError_ = error;
  return false;
}

void FileReplacement::abandon() {
  // The new file goes while the lock is still held, before another run can take the target.
  remove_new_file();
  lock_.release();
}

void FileReplacement::remove_new_file() {
  // Makes repeated calls harmless, as from begin, abandon and the destructor.
  if (fd_ < 0) return;
  interrupt_cleanup::remove(cleanupSlot_);
  cleanupSlot_ = -1;
  // Needs fd_ still open for the comparison. In place the name is the target's own, so nothing is
  // unlinked.
  if (!kInPlace && is_still_ours()) ::unlinkat(directory_.fd(), temporaryName_.c_str(), 0);
  ::close(fd_);
  fd_ = -1;
}
