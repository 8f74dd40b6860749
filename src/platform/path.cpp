/*
 * Splits, joins and builds path names as plain text, without checking that the files exist. The
 * system is asked only for the executable's path, the current directory, the process id and random
 * bytes. A suffix from run_suffix can be handed to name_beside, which appends it whole, even after
 * a shortened name.
 */
#include "platform/path.h"

#include <sys/random.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <ctime>

PathParts split_path(std::string_view path) {
  PathParts parts;
  size_t slash = path.rfind('/');
  size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  parts.directory = std::string(path.substr(0, nameStart));
  std::string_view name = path.substr(nameStart);
  size_t point = name.rfind('.');
  // A leading point names a hidden file, not an extension.
  if (point == std::string_view::npos || point == 0) {
    parts.baseName = std::string(name);
  } else {
    parts.baseName = std::string(name.substr(0, point));
    // The last point decides: "a.tar.gz" gives "a.tar" and "gz". "a." gives an empty extension, so
    // join_path returns "a" without the point.
    parts.extension = std::string(name.substr(point + 1));
  }
  return parts;
}

std::string join_path(const PathParts& parts) {
  std::string path = parts.drive + parts.directory + parts.baseName;
  if (!parts.extension.empty()) path += "." + parts.extension;
  return path;
}

std::string program_path(const char* argv0) {
  char buffer[PATH_MAX];
  ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  // readlink writes no terminating zero, so the length it returns bounds the string.
  if (length > 0) return std::string(buffer, static_cast<size_t>(length));
  return argv0 ? argv0 : "";
}

std::string name_beside(std::string_view path, std::string_view suffix) {
  size_t slash = path.rfind('/');
  size_t nameAt = slash == std::string_view::npos ? 0 : slash + 1;
  // Within the system's limit of a file name, however long path's is: a
  // longer name keeps its start and a hash of the whole, so that two names
  // that share their first bytes keep names of their own.
  constexpr size_t kNameKept = 200;
  std::string_view fileName = path.substr(nameAt);
  std::string name(path.substr(0, nameAt));
  name += '.';
  if (fileName.size() <= kNameKept) {
    name += fileName;
  } else {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a, 64 bits
    // The cast keeps the hash the same whether char is signed or not.
    for (char byte : fileName) hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ull;
    char digits[20];
    std::snprintf(digits, sizeof digits, "~%016llx", static_cast<unsigned long long>(hash));
    // 183 bytes, "~" and 16 digits make 200 again; the leading point and the suffix come on top.
    name += fileName.substr(0, kNameKept - 17);
    name += digits;
  }
  name += suffix;
  return name;
}

std::string run_suffix(std::string_view mark) {
  unsigned long long random = 0;
  if (::getrandom(&random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random))
    random = static_cast<unsigned long long>(::clock()) ^ reinterpret_cast<uintptr_t>(&random);
  char digits[48];
  // Padding to 16 digits keeps the random part's width fixed.
  std::snprintf(digits, sizeof digits, "%ld.%016llx", static_cast<long>(::getpid()), random);
  return std::string(mark) + digits;
}

std::string absolute_path(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char directory[PATH_MAX];
  if (!::getcwd(directory, sizeof directory)) return path;
  return std::string(directory) + "/" + path;
}

bool is_plain_name(std::string_view name) {
  // The limit counts bytes, not characters, so a name in UTF-8 reaches it sooner.
  return !name.empty() && name.size() <= NAME_MAX && name.find('/') == std::string_view::npos && name != "." &&
         name != "..";
}
