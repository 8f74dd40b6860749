// The rights of a file that another takes the place of: its mode bits
// (setuid, setgid and sticky included), owner and group, and its extended
// attributes, among them its POSIX ACL.
#pragma once

#include <sys/stat.h>

#include <string>

// Gives the new file open as fd the rights of the old file at oldPath
// (old is its stat): owner and group as far as the system lets this run
// give them, the mode bits, then every extended attribute. False, with
// errno set, when an attribute the old file has cannot be given.
[[nodiscard]] bool take_over_rights(int fd, const struct stat& old, const std::string& oldPath);
