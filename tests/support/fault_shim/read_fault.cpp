// A library that tests preload into the programs (LD_PRELOAD) to make the
// reads of one file fail as a failing disk makes them fail: after a number
// of its bytes has been read, every further read of it gives EIO.
//
//   HOSHIZU_FAULT_FILE   the end of the file's name as the program opens it
//   HOSHIZU_FAULT_AFTER  the bytes read before the failure (0: the first read fails)
//
// Descriptors opened with open, open64 or openat, and streams opened with
// fopen, are watched; every other file reads as usual.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr int kWatched = 1024;
long long readSoFar[kWatched];
bool watched[kWatched];

template <class Function>
Function real(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool is_faulty(const char* path) {
  const char* suffix = getenv("HOSHIZU_FAULT_FILE");
  if (!suffix || !path) return false;
  size_t length = strlen(path), suffixLength = strlen(suffix);
  return length >= suffixLength && strcmp(path + length - suffixLength, suffix) == 0;
}

long long budget() {
  const char* after = getenv("HOSHIZU_FAULT_AFTER");
  return after ? atoll(after) : 0;
}

int watch(int fd, const char* path) {
  if (fd >= 0 && fd < kWatched) {
    watched[fd] = is_faulty(path);
    readSoFar[fd] = 0;
  }
  return fd;
}

// The real read of a watched descriptor, cut at the budget; EIO past it.
// The budget counts from the file's start (a bad place on the disk, met
// again after a seek back), or, for a pipe, from its first byte.
ssize_t read_watched(int fd, void* data, size_t length) {
  using Read = ssize_t (*)(int, void*, size_t);
  static Read realRead = real<Read>("read");
  if (fd < 0 || fd >= kWatched || !watched[fd]) return realRead(fd, data, length);
  off_t position = lseek(fd, 0, SEEK_CUR);
  long long left = budget() - (position >= 0 ? static_cast<long long>(position) : readSoFar[fd]);
  if (left <= 0) {
    errno = EIO;
    return -1;
  }
  if (static_cast<long long>(length) > left) length = static_cast<size_t>(left);
  ssize_t got = realRead(fd, data, length);
  if (got > 0) readSoFar[fd] += got;
  return got;
}

ssize_t read_cookie(void* cookie, char* data, size_t length) {
  return read_watched(static_cast<int>(reinterpret_cast<intptr_t>(cookie)), data, length);
}

int seek_cookie(void* cookie, off64_t* offset, int whence) {
  off_t at = lseek(static_cast<int>(reinterpret_cast<intptr_t>(cookie)), static_cast<off_t>(*offset), whence);
  if (at < 0) return -1;
  *offset = at;
  return 0;
}

int close_cookie(void* cookie) { return close(static_cast<int>(reinterpret_cast<intptr_t>(cookie))); }

mode_t mode_argument(int flags, va_list arguments) {
  return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = mode_argument(flags, arguments);
  va_end(arguments);
  using Open = int (*)(const char*, int, ...);
  static Open realOpen = real<Open>("open");
  return watch(realOpen(path, flags, mode), path);
}

int open64(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = mode_argument(flags, arguments);
  va_end(arguments);
  using Open = int (*)(const char*, int, ...);
  static Open realOpen = real<Open>("open64");
  return watch(realOpen(path, flags, mode), path);
}

int openat(int directory, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = mode_argument(flags, arguments);
  va_end(arguments);
  using OpenAt = int (*)(int, const char*, int, ...);
  static OpenAt realOpenAt = real<OpenAt>("openat");
  return watch(realOpenAt(directory, path, flags, mode), path);
}

ssize_t read(int fd, void* data, size_t length) { return read_watched(fd, data, length); }

FILE* fopen(const char* path, const char* mode) {
  using FOpen = FILE* (*)(const char*, const char*);
  static FOpen realFOpen = real<FOpen>("fopen");
  if (!is_faulty(path) || mode[0] != 'r') return realFOpen(path, mode);
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  cookie_io_functions_t functions{read_cookie, nullptr, seek_cookie, close_cookie};
  return fopencookie(reinterpret_cast<void*>(static_cast<intptr_t>(fd)), mode, functions);
}

FILE* fopen64(const char* path, const char* mode) { return fopen(path, mode); }

}  // extern "C"
