#include "platform/file_replacement.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/commit_intent.h"
#include "platform/console.h"
#include "platform/file_rights.h"
#include "platform/interrupt_cleanup.h"
#include "platform/path.h"

namespace {

constexpr int kAttempts = 16;
constexpr int kMostLinks = 40;  // as the system follows them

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

// The steps of a commit, as a failure names them in the console's form.
const char* step_sync() { return CONSOLE_TEXT("ディスクへの書き出し"); }
const char* step_ours() { return CONSOLE_TEXT("新しいファイルの確認"); }
const char* step_intent() { return CONSOLE_TEXT("中断に備えた記録の書き出し"); }
const char* step_rename() { return CONSOLE_TEXT("名前の付け替え"); }
const char* step_directory() { return CONSOLE_TEXT("ディレクトリの書き出し"); }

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

// The kernel's protected-symlinks rule for a link at path: it is followed
// when the user owns it, when its directory's owner does, or when the
// directory is not both sticky and world-writable.
bool may_follow(const std::string& path, const struct stat& link) {
  if (link.st_uid == ::geteuid()) return true;
  std::string directory = split_path(path).directory;
  struct stat where;
  if (::stat(directory.empty() ? "." : directory.c_str(), &where) != 0) return false;
  bool shared = (where.st_mode & S_ISVTX) != 0 && (where.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == where.st_uid;
}

// How a new file took its target's place.
enum class Placed {
  Exchanged,  // with the old file, now at the temporary name
  Renamed,    // no file was at the target
  Replaced,   // renamed over the old file, where the system cannot exchange: no way back
};

bool same_inode(const std::string& path, uint64_t device, uint64_t inode) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 && info.st_dev == device && info.st_ino == inode;
}

bool exchange(const std::string& from, const std::string& to) {
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0;
}

// Puts the file at from in to's place: exchanged with a file there,
// renamed where none is. False, with errno, on a failure.
bool place(const std::string& from, const std::string& to, Placed& how) {
  struct stat there;
  if (::lstat(to.c_str(), &there) == 0) {
    how = Placed::Exchanged;
    if (exchange(from, to)) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    how = Placed::Replaced;
    return ::rename(from.c_str(), to.c_str()) == 0;
  }
  how = Placed::Renamed;
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return place(from, to, how);  // made meanwhile
  return (errno == EINVAL || errno == ENOSYS) && ::rename(from.c_str(), to.c_str()) == 0;
}

// Takes a placed file back to from; the old file, when exchanged, returns.
bool unplace(const std::string& from, const std::string& to, Placed how) {
  switch (how) {
    case Placed::Exchanged: return exchange(from, to);
    case Placed::Renamed: return ::rename(to.c_str(), from.c_str()) == 0;
    case Placed::Replaced: break;
  }
  return false;
}

// True when every new file of the record is still where the commit left
// it, at its target or at its temporary name: the commit can be completed.
bool is_whole(const std::vector<IntentEntry>& entries) {
  return std::all_of(entries.begin(), entries.end(), [](const IntentEntry& entry) {
    return same_inode(entry.target, entry.device, entry.inode) ||
           same_inode(entry.temporary, entry.device, entry.inode);
  });
}

// Completes the commit of an intent record (whole) or undoes what of it was
// done; what is left at a temporary name (an old file, or a new one undone)
// is removed. False when a step failed: the record is then kept.
bool settle(const std::vector<IntentEntry>& entries, bool whole) {
  bool settled = true;
  for (const IntentEntry& entry : entries) {
    bool placed = same_inode(entry.target, entry.device, entry.inode);
    Placed how = entry.existed ? Placed::Exchanged : Placed::Renamed;
    if (whole && !placed) settled = place(entry.temporary, entry.target, how) && settled;
    if (!whole && placed) settled = unplace(entry.temporary, entry.target, how) && settled;
    settled = sync_directory_of(entry.target) && settled;
    bool newInPlace = same_inode(entry.target, entry.device, entry.inode);
    if (settled && newInPlace == whole) ::unlink(entry.temporary.c_str());
  }
  return settled;
}

}  // namespace

FileReplacement::~FileReplacement() { abandon(); }

// Follows the links at path one by one, each only as the rule lets it.
bool FileReplacement::follow_link(const std::string& path) {
  std::string at = path;
  struct stat link;
  for (int hop = 0; hop < kMostLinks && ::lstat(at.c_str(), &link) == 0 && S_ISLNK(link.st_mode); ++hop) {
    if (!may_follow(at, link)) return false;
    char next[PATH_MAX];
    ssize_t length = ::readlink(at.c_str(), next, sizeof next - 1);
    if (length < 0) return false;
    next[length] = '\0';
    at = next[0] == '/' ? std::string(next) : split_path(at).directory + next;
  }
  char resolved[PATH_MAX];
  if (!::realpath(path.c_str(), resolved)) return false;
  target_ = resolved;
  return true;
}

FileReplacement::Claim FileReplacement::claim(const std::string& path, bool followLink) {
  abandon();
  target_ = path;
  recovery_ = Recovery::None;
  failureStep_ = "";
  failureError_ = 0;
  if (is_symbolic_link(path)) {
    if (!followLink) return Claim::Link;
    if (!follow_link(path)) return file_exists(path) ? Claim::Link : Claim::Failed;
  }
  if (path_kind(target_) == PathKind::Other) return Claim::NotRegular;
  switch (lock_.take(target_)) {
    case FileLock::Outcome::Taken: break;
    case FileLock::Outcome::Busy: return Claim::Busy;
    case FileLock::Outcome::Foreign: return Claim::Foreign;
    case FileLock::Outcome::Failed: return Claim::Failed;
  }
  return recover();
}

// Before anything else happens to the target: a commit that a killed run
// left beside it is completed or undone, under the locks of all its files.
FileReplacement::Claim FileReplacement::recover() {
  std::string name = intent_name(target_);
  struct stat info;
  if (::lstat(name.c_str(), &info) != 0) return Claim::Taken;
  std::vector<IntentEntry> entries;
  if (!read_intent(name, entries)) {
    ::unlink(name.c_str());  // cut while it was written: nothing had moved
    return Claim::Taken;
  }
  std::string own = absolute_path(target_);
  std::vector<std::unique_ptr<FileLock>> locks;
  for (const IntentEntry& entry : entries) {
    if (entry.target == own) continue;
    locks.push_back(std::make_unique<FileLock>());
    FileLock::Outcome taken = locks.back()->take(entry.target);
    if (taken == FileLock::Outcome::Busy) return Claim::Busy;
    if (taken != FileLock::Outcome::Taken) return Claim::Failed;
  }
  interrupt_cleanup::Hold hold;
  bool whole = is_whole(entries);
  if (!settle(entries, whole)) return Claim::Failed;  // the record stays for the next try
  ::unlink(name.c_str());
  if (!sync_directory_of(name)) return Claim::Failed;
  recovery_ = whole ? Recovery::Completed : Recovery::Undone;
  return Claim::Taken;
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
    if (cleanupSlot_ < 0 || (replacing && !take_over_rights(fd, old, target_))) {
      int error = cleanupSlot_ < 0 ? ENAMETOOLONG : errno;
      interrupt_cleanup::remove(cleanupSlot_);
      cleanupSlot_ = -1;
      ::unlink(name.c_str());
      ::close(fd);
      errno = error;
      return false;
    }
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

bool FileReplacement::fail_at(const char* step, int error) {
  failureStep_ = step;
  failureError_ = error;
  return false;
}

// The new file on the disk and still at its name.
bool FileReplacement::ready_to_commit() {
  if (fd_ < 0) return fail_at(step_ours(), EBADF);
  if (!synced_ && !sync()) return fail_at(step_sync(), errno);
  if (!is_still_ours()) return fail_at(step_ours(), ENOENT);
  return true;
}

// The new file is the target's now: nothing of it is removed, and the lock goes.
void FileReplacement::finish_commit() {
  interrupt_cleanup::remove(cleanupSlot_);
  cleanupSlot_ = -1;
  replacing_ = false;
  ::close(fd_);
  fd_ = -1;
  lock_.release();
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

namespace {

using Files = std::initializer_list<FileReplacement*>;

// The record of files, for the next run should this one be killed.
std::vector<IntentEntry> intent_of(Files files) {
  std::vector<IntentEntry> entries;
  for (FileReplacement* file : files) {
    struct stat info {};
    ::lstat(file->temporary_name().c_str(), &info);
    struct stat there;
    bool existed = ::lstat(file->target().c_str(), &there) == 0;  // as place() will find it
    entries.push_back({existed, static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                       absolute_path(file->target()), absolute_path(file->temporary_name())});
  }
  return entries;
}

bool give_up(Files files) {
  for (FileReplacement* file : files) file->abandon();
  return false;
}

// Puts each new file in its target's place, in order, noting how in placed.
// The file that could not be placed (errno tells why), or null.
FileReplacement* place_each(Files files, std::vector<Placed>& placed) {
  for (FileReplacement* file : files) {
    Placed how = Placed::Renamed;
    if (!place(file->temporary_name(), file->target(), how)) return file;
    placed.push_back(how);
  }
  return nullptr;
}

// The file whose directory could not be written through (errno tells why), or null.
FileReplacement* first_unsynced_directory(Files files) {
  for (FileReplacement* file : files)
    if (!sync_directory_of(file->target())) return file;
  return nullptr;
}

// Takes the placed files back, the last first, and gives the commit up.
// The intent record goes only when all came back; else the next run
// completes the commit from it.
bool undo_placing(Files files, const std::vector<Placed>& placed, const std::string& intent) {
  bool undone = true;
  for (size_t index = placed.size(); index-- > 0;) {
    FileReplacement* file = files.begin()[index];
    undone = unplace(file->temporary_name(), file->target(), placed[index]) && undone;
    undone = sync_directory_of(file->target()) && undone;
  }
  if (undone && !intent.empty()) ::unlink(intent.c_str());
  return give_up(files);
}

// All are in place: the old files go, then the record.
void remove_old_files(Files files, const std::vector<Placed>& placed, const std::string& intent) {
  for (size_t index = 0; index < placed.size(); ++index) {
    if (placed[index] == Placed::Exchanged) ::unlink(files.begin()[index]->temporary_name().c_str());
  }
  if (!intent.empty()) {
    ::unlink(intent.c_str());
    static_cast<void>(sync_directory_of(intent));
  }
}

}  // namespace

bool commit_together(std::initializer_list<FileReplacement*> files) {
  if constexpr (kInPlace) {
    for (FileReplacement* file : files) file->finish_commit();
    return true;
  }
  for (FileReplacement* file : files)
    if (!file->ready_to_commit()) return give_up(files);
  std::string intent = files.size() > 1 ? intent_name((*files.begin())->target_) : std::string();
  if (!intent.empty() && !write_intent(intent, intent_of(files))) {
    (*files.begin())->fail_at(step_intent(), errno);
    return give_up(files);
  }
  std::vector<Placed> placed;
  if (FileReplacement* failed = place_each(files, placed)) {
    failed->fail_at(step_rename(), errno);
    return undo_placing(files, placed, intent);
  }
  if (FileReplacement* failed = first_unsynced_directory(files)) {
    failed->fail_at(step_directory(), errno);
    return undo_placing(files, placed, intent);
  }
  remove_old_files(files, placed, intent);
  for (FileReplacement* file : files) file->finish_commit();
  return true;
}
