// The directory of an output, resolved once and held open by its
// descriptor for the whole run: every later step (the new file, the lock,
// the intent record, the exchanges, the sync) names its file in it through
// the descriptor, so that a link another user swaps in on the path
// meanwhile changes nothing. The path is opened one component at a time,
// and a symbolic link on the way is followed only where the system's
// protected-symlinks rule would let an open follow it: the link is the
// user's, or its directory's owner's, or the directory is not sticky and
// world-writable.
#pragma once

#include <sys/stat.h>

#include <string>

class HeldDirectory {
 public:
  HeldDirectory() = default;
  ~HeldDirectory();
  HeldDirectory(HeldDirectory&& other) noexcept;
  HeldDirectory& operator=(HeldDirectory&& other) noexcept;
  HeldDirectory(const HeldDirectory&) = delete;
  HeldDirectory& operator=(const HeldDirectory&) = delete;

  // Opens the directory at path ("" or "./" for the current one) as above.
  // Not open, with errno set, when a component is missing, no directory, or
  // a link the rule refuses (EACCES).
  static HeldDirectory open(const std::string& path);
  // Another hold of the same directory.
  HeldDirectory copy() const;

  bool is_open() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // The directory's identity and rights, as it was opened.
  const struct stat& info() const { return info_; }
  bool is(const struct stat& other) const { return info_.st_dev == other.st_dev && info_.st_ino == other.st_ino; }

  // Follows a symbolic link at name in this directory, link after link,
  // each only as the rule lets it: the directory and name it leads to, in
  // directory and name. False, with errno, when a link is refused (EACCES),
  // leads nowhere, or there are too many.
  bool follow_link(HeldDirectory& directory, std::string& name) const;

  // Writes the directory through to the disk, so that a name made, changed
  // or removed in it survives a crash. True also on a file system that
  // cannot sync a directory; false, with errno, on a failure.
  bool sync() const;
  void close();

 private:
  explicit HeldDirectory(int fd);
  int fd_ = -1;
  struct stat info_ {};
};

// The kernel's protected-symlinks rule: may a link of linkOwner in the
// directory whose stat is directory be followed by this run's user?
bool may_follow_link(uid_t linkOwner, const struct stat& directory);
