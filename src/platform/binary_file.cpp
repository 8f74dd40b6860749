#include "platform/binary_file.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

#include "platform/file_rights.h"
#include "platform/path.h"

BinaryFile::~BinaryFile() { close(); }

BinaryFile::BinaryFile(BinaryFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept {
  // Without this test a self-move would close the descriptor and end up holding -1.
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

BinaryFile BinaryFile::open_read(const std::string& path) { return BinaryFile(::open(path.c_str(), O_RDONLY | O_CLOEXEC)); }

BinaryFile BinaryFile::open_read_no_link(const std::string& path) {
  return BinaryFile(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
}

BinaryFile BinaryFile::open_read_write(const std::string& path) {
  return BinaryFile(::open(path.c_str(), O_RDWR | O_CLOEXEC));
}

BinaryFile BinaryFile::create_temporary(const std::string& directory) {
  std::string where = directory.empty() ? "." : directory;
  // O_TMPFILE takes the directory, not a file name; the file lives just as long as its descriptor.
  int fd = ::open(where.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) {
    // A file system without unnamed files: a new named one, unlinked at once.
    std::string name = where + "/.hoshizu-XXXXXX";
    // mkostemp writes the letters it chose over the X's in name itself, so the unlink below
    // removes the right file.
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(name.c_str());
  }
  return BinaryFile(fd);
}

long BinaryFile::read(void* data, size_t length) {
  size_t done = 0;
  while (done < length) {
    ssize_t got = ::read(fd_, static_cast<char*>(data) + done, length - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<long>(done);
}

long BinaryFile::write(const void* data, size_t length) {
  size_t done = 0;
  while (done < length) {
    ssize_t put = ::write(fd_, static_cast<const char*>(data) + done, length - done);
    if (put < 0 && errno == EINTR) continue;
    // A result of 0 stops too, so the loop cannot spin without progress. After some bytes an error
    // gives a short count rather than -1, so a caller must compare the result with length, as
    // write_intent does.
    if (put <= 0) return done > 0 ? static_cast<long>(done) : -1;
    done += static_cast<size_t>(put);
  }
  return static_cast<long>(done);
}

namespace {

// Moves pieces on past written bytes: whole pieces are left behind, a piece
// written in part starts where the write stopped.
void skip_written(struct iovec*& pieces, size_t& count, size_t written) {
  // With pieces of 4 and 6 bytes and 7 written, the first is passed and 3 remain, so the second
  // now starts at its byte 3 with 3 left. The >= also passes over empty pieces.
  while (count > 0 && written >= pieces->iov_len) {
    written -= pieces->iov_len;
    ++pieces;
    --count;
  }
  if (count > 0) {
    pieces->iov_base = static_cast<char*>(pieces->iov_base) + written;
    pieces->iov_len -= written;
  }
}

}  // namespace

long BinaryFile::write_gathered(const struct iovec* pieces, size_t count) {
  constexpr size_t kPiecesPerCall = IOV_MAX;
  struct iovec left[kPiecesPerCall];
  size_t done = 0;
  while (count > 0) {
    size_t batch = std::min(count, kPiecesPerCall);
    // writev refuses more than IOV_MAX pieces, so longer lists go in batches: 2500 under a limit
    // of 1024 make 1024, 1024 and 452. Each batch is copied because skip_written edits the pieces
    // and the caller's array is const.
    std::copy(pieces, pieces + batch, left);
    pieces += batch;
    count -= batch;
    struct iovec* next = left;
    while (batch > 0) {
      ssize_t put = ::writev(fd_, next, static_cast<int>(batch));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return done > 0 ? static_cast<long>(done) : -1;
      done += static_cast<size_t>(put);
      skip_written(next, batch, static_cast<size_t>(put));
    }
  }
  return static_cast<long>(done);
}

bool BinaryFile::seek(int64_t offset) { return offset >= 0 && ::lseek(fd_, offset, SEEK_SET) == offset; }

int64_t BinaryFile::tell() const { return ::lseek(fd_, 0, SEEK_CUR); }

int64_t BinaryFile::length() const {
  struct stat info;
  return ::fstat(fd_, &info) == 0 ? static_cast<int64_t>(info.st_size) : -1;
}

bool BinaryFile::at_end() const { return tell() >= length(); }

bool BinaryFile::is_regular() const {
  struct stat info;
  return ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode);
}

bool BinaryFile::truncate(int64_t length) { return length >= 0 && ::ftruncate(fd_, length) == 0; }

bool BinaryFile::close() {
  if (fd_ < 0) return true;
  // fd_ becomes -1 whatever the result, so a later close or the destructor cannot close a number
  // the system may have given to another file since.
  int result = ::close(std::exchange(fd_, -1));
  return result == 0;
}

bool file_exists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

PathKind path_kind(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return PathKind::Missing;  // or unreachable: making it will say why
  return S_ISREG(info.st_mode) ? PathKind::Regular : PathKind::Other;
}

bool is_directory(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool is_symbolic_link(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool same_file(const std::string& first, const std::string& second) {
  struct stat one, other;
  return ::stat(first.c_str(), &one) == 0 && ::stat(second.c_str(), &other) == 0 && one.st_dev == other.st_dev &&
         one.st_ino == other.st_ino;
}

bool is_file_at(int fd, const std::string& name) {
  struct stat open, named;
  return ::fstat(fd, &open) == 0 && ::lstat(name.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

bool sync_directory_of(const std::string& path) {
  std::string directory = split_path(path).directory;
  int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool synced = ::fsync(fd) == 0 || errno == EINVAL;  // a file system that cannot sync a directory
  ::close(fd);
  return synced;
}
