#include "platform/held_directory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string_view>
#include <utility>

namespace {

constexpr int kMostLinks = 40;  // as the system follows them
constexpr int kAttempts = 4;    // a component swapped between a look and its open

void close_keeping_errno(int fd) {
  int error = errno;
  ::close(fd);
  errno = error;
}

bool read_link(int directory, const std::string& name, std::string& target) {
  char buffer[PATH_MAX];
  ssize_t length = ::readlinkat(directory, name.c_str(), buffer, sizeof buffer);
  if (length < 0) return false;
  if (length == static_cast<ssize_t>(sizeof buffer)) return errno = ENAMETOOLONG, false;
  target.assign(buffer, static_cast<size_t>(length));
  return true;
}

// A link at name in at may be followed: it is the user's, or the rule lets it.
bool may_follow_at(int at, const struct stat& link) {
  struct stat directory;
  if (::fstat(at, &directory) != 0) return false;
  if (may_follow_link(link.st_uid, directory)) return true;
  errno = EACCES;
  return false;
}

int walk(int from, std::string_view path, int& links);

// Opens the directory part names in at, following it as a link where the
// rule lets it. -1, with errno, on a failure.
int step(int at, const std::string& part, int& links) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    int next = ::openat(at, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next >= 0 || (errno != ELOOP && errno != ENOTDIR)) return next;
    struct stat link;
    if (::fstatat(at, part.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0) return -1;
    if (S_ISDIR(link.st_mode)) continue;  // a link just taken away again
    if (!S_ISLNK(link.st_mode)) return errno = ENOTDIR, -1;
    if (++links > kMostLinks) return errno = ELOOP, -1;
    std::string target;
    if (!may_follow_at(at, link) || !read_link(at, part, target)) return -1;
    return walk(at, target, links);
  }
  return errno = ELOOP, -1;
}

// Opens the directory at path from the directory from (an absolute path
// from the root), one component at a time; a descriptor for lookups only.
int walk(int from, std::string_view path, int& links) {
  const bool absolute = !path.empty() && path[0] == '/';
  int at = absolute || from == AT_FDCWD ? ::openat(from, absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC)
                                        : ::fcntl(from, F_DUPFD_CLOEXEC, 0);
  size_t start = 0;
  while (at >= 0 && start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string part(path.substr(start, end - start));
    start = end + 1;
    if (part.empty() || part == ".") continue;
    int next = step(at, part, links);
    close_keeping_errno(at);
    at = next;
  }
  return at;
}

// The walked directory opened for reading too, which a sync needs; as it
// was where the user may only search it.
int readable(int walked) {
  if (walked < 0) return -1;
  int fd = ::openat(walked, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return walked;
  ::close(walked);
  return fd;
}

}  // namespace

bool may_follow_link(uid_t linkOwner, const struct stat& directory) {
  bool shared = (directory.st_mode & S_ISVTX) != 0 && (directory.st_mode & S_IWOTH) != 0;
  return linkOwner == ::geteuid() || !shared || linkOwner == directory.st_uid;
}

HeldDirectory::HeldDirectory(int fd) : fd_(fd) {
  if (fd_ >= 0 && ::fstat(fd_, &info_) != 0) close();
}

HeldDirectory::~HeldDirectory() { close(); }

HeldDirectory::HeldDirectory(HeldDirectory&& other) noexcept : fd_(std::exchange(other.fd_, -1)), info_(other.info_) {}

HeldDirectory& HeldDirectory::operator=(HeldDirectory&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    info_ = other.info_;
  }
  return *this;
}

HeldDirectory HeldDirectory::open(const std::string& path) {
  int links = 0;
  return HeldDirectory(readable(walk(AT_FDCWD, path, links)));
}

HeldDirectory HeldDirectory::copy() const {
  HeldDirectory other(fd_ >= 0 ? ::fcntl(fd_, F_DUPFD_CLOEXEC, 0) : -1);
  return other;
}

bool HeldDirectory::follow_link(HeldDirectory& directory, std::string& name) const {
  HeldDirectory at = copy();
  std::string current = name;
  for (int links = 0; at.is_open();) {
    struct stat link;
    if (::fstatat(at.fd_, current.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (!S_ISLNK(link.st_mode)) {
      directory = std::move(at);
      name = current;
      return true;
    }
    std::string target;
    if (++links > kMostLinks) return errno = ELOOP, false;
    if (!may_follow_at(at.fd_, link) || !read_link(at.fd_, current, target)) return false;
    size_t slash = target.rfind('/');
    current = target.substr(slash == std::string::npos ? 0 : slash + 1);
    if (current.empty() || current == "." || current == "..") return errno = EISDIR, false;
    if (slash != std::string::npos) at = HeldDirectory(readable(walk(at.fd_, target.substr(0, slash + 1), links)));
  }
  return false;
}

bool HeldDirectory::sync() const { return ::fsync(fd_) == 0 || errno == EINVAL; }

void HeldDirectory::close() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}
