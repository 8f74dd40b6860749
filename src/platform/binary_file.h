// Binary files by handle, as the DOS file services give them: unbuffered
// reads and writes, seek, position, length and end-of-file test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct iovec;

class BinaryFile {
 public:
  BinaryFile() = default;
  ~BinaryFile();
  BinaryFile(BinaryFile&& other) noexcept;
  BinaryFile& operator=(BinaryFile&& other) noexcept;
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;

  // Each opener returns a file that is_open() tells about.
  static BinaryFile open_read(const std::string& path);
  // The same, but a symbolic link at path is not followed (not open).
  static BinaryFile open_read_no_link(const std::string& path);
  static BinaryFile open_read_write(const std::string& path);
  // A new file without a name in directory ("" for the current one), gone
  // when closed; readable and writable.
  static BinaryFile create_temporary(const std::string& directory);
  // Takes over an open descriptor (-1: a file that is not open).
  static BinaryFile adopt(int fd) { return BinaryFile(fd); }

  bool is_open() const { return fd_ >= 0; }
  // The system's descriptor, for calls that work on it directly; -1 when
  // not open. It stays owned by this file.
  int descriptor() const { return fd_; }
  // Bytes read (fewer only at the end of the file), or -1 on an error.
  long read(void* data, size_t length);
  // Bytes written, or -1 on an error; retries partial writes itself.
  [[nodiscard]] long write(const void* data, size_t length);
  // Writes the pieces in their order, straight from where they lie, in as
  // few system calls as the system allows; retries partial writes. Returns
  // the bytes written, fewer than the pieces hold only after an error, or -1
  // when an error came before any byte.
  [[nodiscard]] long write_gathered(const struct iovec* pieces, size_t count);
  [[nodiscard]] bool seek(int64_t offset);
  int64_t tell() const;
  int64_t length() const;
  bool at_end() const;
  // True for a regular file (not a device, pipe or directory).
  bool is_regular() const;
  // Cuts or extends the file to length bytes.
  bool truncate(int64_t length);
  // Closes the file; false when the system reports a failure.
  bool close();

 private:
  explicit BinaryFile(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// True when something exists at path.
bool file_exists(const std::string& path);

// True when both paths name one existing file, however they are spelled
// (links, "./", another directory on the way). False when either is missing.
bool same_file(const std::string& first, const std::string& second);

// What is at path, following symbolic links: Missing also when the system
// cannot tell (a file made there then reports why), Other for a directory,
// FIFO, device or socket.
enum class PathKind { Missing, Regular, Other };
PathKind path_kind(const std::string& path);

// True when path names a directory (following symbolic links).
bool is_directory(const std::string& path);

// True when path itself is a symbolic link (wherever it leads).
bool is_symbolic_link(const std::string& path);

// True when the file open as fd is the one at name itself (a link at name
// is not followed): nobody removed it or put another file there.
bool is_file_at(int fd, const std::string& name);

// Writes the directory that holds path through to the disk, so that a name
// made, changed or removed there survives a crash. True also on a file
// system that cannot sync a directory; false, with errno, on a failure.
bool sync_directory_of(const std::string& path);
