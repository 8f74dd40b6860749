// A library that tests preload into the programs (LD_PRELOAD) to make the
// disk under them fail, or to end them between two steps of their work.
//
// Reads: after a number of a file's bytes, every further read of it gives
// EIO, as a failing disk does.
//   HOSHIZU_FAULT_FILE   the end of the file's name as the program opens it
//   HOSHIZU_FAULT_AFTER  the bytes read before the failure (0: the first read fails)
// Descriptors opened with open, open64 or openat, and streams opened with
// fopen, are watched; every other file reads as usual.
//
// Steps: the calls that change what the file system holds are counted
// (fsync, fdatasync, rename, renameat, renameat2, link, unlink, unlinkat);
// the one numbered HOSHIZU_FAULT_STEP (from 1) is not made:
//   HOSHIZU_FAULT_ACTION  "kill": the program is killed (SIGKILL) instead;
//                         a number: the call fails with that errno
//   HOSHIZU_FAULT_CALLS   only these calls are counted, comma-separated;
//                         "fsync-dir" counts the fsyncs of directories only
// With HOSHIZU_FAULT_REPEAT set, every counted call from that one on fails.
// When HOSHIZU_FAULT_COUNT names a file, the number of calls counted is
// written there as the program ends.
//
// Looks: every stat, lstat or fstatat of a name that ends in
// HOSHIZU_FAULT_LOOK fails with the errno HOSHIZU_FAULT_LOOK_ERRNO, as a
// failing disk or a file system that cannot tell does. With
// HOSHIZU_FAULT_LOOK_CALLS, only the calls it names fail, comma-separated,
// among stat, lstat, fstatat, listxattr, getxattr, readlink and readlinkat.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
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

long long stepsSoFar = 0;  // the calls counted so far

// True when call is among the comma-separated names of calls.
bool listed(const char* calls, const char* call) {
  size_t length = strlen(call);
  for (const char* at = calls; (at = strstr(at, call)) != nullptr; at += length) {
    bool starts = at == calls || at[-1] == ',';
    bool ends = at[length] == '\0' || at[length] == ',';
    if (starts && ends) return true;
  }
  return false;
}

bool counts(const char* call) {
  const char* calls = getenv("HOSHIZU_FAULT_CALLS");
  if (!calls || !*calls) return true;
  return listed(calls, call) || (strncmp(call, "fsync-", 6) == 0 && listed(calls, "fsync"));
}

void write_count() {
  const char* path = getenv("HOSHIZU_FAULT_COUNT");
  if (!path) return;
  FILE* file = fdopen(openat(AT_FDCWD, path, O_WRONLY | O_CREAT | O_TRUNC, 0600), "w");
  if (!file) return;
  fprintf(file, "%lld\n", stepsSoFar);
  fclose(file);
}

// Counts call when it is counted, and takes the action when it is the one
// to fail: true after that (the caller returns -1 with errno set).
bool step_fails(const char* call) {
  const char* step = getenv("HOSHIZU_FAULT_STEP");
  if (!counts(call)) return false;
  if (stepsSoFar++ == 0) atexit(write_count);
  const bool repeat = getenv("HOSHIZU_FAULT_REPEAT") != nullptr;
  if (!step || (repeat ? stepsSoFar < atoll(step) : atoll(step) != stepsSoFar)) return false;
  const char* action = getenv("HOSHIZU_FAULT_ACTION");
  if (!action || strcmp(action, "kill") == 0) raise(SIGKILL);
  errno = atoi(action);
  return true;
}

// True when call's look at path is to fail (errno is then set).
bool look_fails(const char* call, const char* path) {
  const char* suffix = getenv("HOSHIZU_FAULT_LOOK");
  if (!suffix || !path) return false;
  const char* calls = getenv("HOSHIZU_FAULT_LOOK_CALLS");
  if (calls && *calls ? !listed(calls, call) : strstr(call, "stat") == nullptr) return false;
  size_t length = strlen(path), suffixLength = strlen(suffix);
  if (length < suffixLength || strcmp(path + length - suffixLength, suffix) != 0) return false;
  const char* error = getenv("HOSHIZU_FAULT_LOOK_ERRNO");
  errno = error ? atoi(error) : EIO;
  return true;
}

bool is_directory(int fd) {
  struct stat info;
  return fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

extern "C" {

int fsync(int fd) {
  using Sync = int (*)(int);
  static Sync realSync = real<Sync>("fsync");
  if (step_fails(is_directory(fd) ? "fsync-dir" : "fsync-file")) return -1;
  return realSync(fd);
}

int fdatasync(int fd) {
  using Sync = int (*)(int);
  static Sync realSync = real<Sync>("fdatasync");
  if (step_fails("fdatasync")) return -1;
  return realSync(fd);
}

int rename(const char* from, const char* to) {
  using Rename = int (*)(const char*, const char*);
  static Rename realRename = real<Rename>("rename");
  if (step_fails("rename")) return -1;
  return realRename(from, to);
}

int renameat(int fromDirectory, const char* from, int toDirectory, const char* to) {
  using RenameAt = int (*)(int, const char*, int, const char*);
  static RenameAt realRenameAt = real<RenameAt>("renameat");
  if (step_fails("renameat")) return -1;
  return realRenameAt(fromDirectory, from, toDirectory, to);
}

int renameat2(int fromDirectory, const char* from, int toDirectory, const char* to, unsigned int flags) {
  using RenameAt2 = int (*)(int, const char*, int, const char*, unsigned int);
  static RenameAt2 realRenameAt2 = real<RenameAt2>("renameat2");
  if (step_fails("renameat2")) return -1;
  return realRenameAt2(fromDirectory, from, toDirectory, to, flags);
}

int link(const char* from, const char* to) {
  using Link = int (*)(const char*, const char*);
  static Link realLink = real<Link>("link");
  if (step_fails("link")) return -1;
  return realLink(from, to);
}

int unlink(const char* path) {
  using Unlink = int (*)(const char*);
  static Unlink realUnlink = real<Unlink>("unlink");
  if (step_fails("unlink")) return -1;
  return realUnlink(path);
}

int unlinkat(int directory, const char* path, int flags) {
  using UnlinkAt = int (*)(int, const char*, int);
  static UnlinkAt realUnlinkAt = real<UnlinkAt>("unlinkat");
  if (step_fails("unlinkat")) return -1;
  return realUnlinkAt(directory, path, flags);
}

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

int stat(const char* path, struct stat* info) {
  using Stat = int (*)(const char*, struct stat*);
  static Stat realStat = real<Stat>("stat");
  return look_fails("stat", path) ? -1 : realStat(path, info);
}

int lstat(const char* path, struct stat* info) {
  using Stat = int (*)(const char*, struct stat*);
  static Stat realStat = real<Stat>("lstat");
  return look_fails("lstat", path) ? -1 : realStat(path, info);
}

int fstatat(int directory, const char* path, struct stat* info, int flags) {
  using StatAt = int (*)(int, const char*, struct stat*, int);
  static StatAt realStatAt = real<StatAt>("fstatat");
  return look_fails("fstatat", path) ? -1 : realStatAt(directory, path, info, flags);
}

int fstatat64(int directory, const char* path, struct stat64* info, int flags) {
  using StatAt = int (*)(int, const char*, struct stat64*, int);
  static StatAt realStatAt = real<StatAt>("fstatat64");
  return look_fails("fstatat", path) ? -1 : realStatAt(directory, path, info, flags);
}

ssize_t listxattr(const char* path, char* names, size_t size) {
  using List = ssize_t (*)(const char*, char*, size_t);
  static List realList = real<List>("listxattr");
  return look_fails("listxattr", path) ? -1 : realList(path, names, size);
}

ssize_t getxattr(const char* path, const char* name, void* value, size_t size) {
  using Get = ssize_t (*)(const char*, const char*, void*, size_t);
  static Get realGet = real<Get>("getxattr");
  return look_fails("getxattr", path) ? -1 : realGet(path, name, value, size);
}

ssize_t readlink(const char* path, char* buffer, size_t size) {
  using ReadLink = ssize_t (*)(const char*, char*, size_t);
  static ReadLink realReadLink = real<ReadLink>("readlink");
  return look_fails("readlink", path) ? -1 : realReadLink(path, buffer, size);
}

ssize_t readlinkat(int directory, const char* path, char* buffer, size_t size) {
  using ReadLinkAt = ssize_t (*)(int, const char*, char*, size_t);
  static ReadLinkAt realReadLinkAt = real<ReadLinkAt>("readlinkat");
  return look_fails("readlinkat", path) ? -1 : realReadLinkAt(directory, path, buffer, size);
}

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
