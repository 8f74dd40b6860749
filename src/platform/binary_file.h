// Binary files by handle, as the DOS file services give them: unbuffered
// reads and writes, seek, position, length and end-of-file test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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
  static BinaryFile open_read_write(const std::string& path);
  // Creates the file, or empties an existing one; readable and writable.
  static BinaryFile create(const std::string& path);
  // Opens an existing file for writing at its end; never creates it.
  static BinaryFile open_append(const std::string& path);
  // A new file without a name in directory ("" for the current one), gone
  // when closed; readable and writable.
  static BinaryFile create_temporary(const std::string& directory);

  bool is_open() const { return fd_ >= 0; }
  // Bytes read (fewer only at the end of the file), or -1 on an error.
  long read(void* data, size_t length);
  // Bytes written, or -1 on an error; retries partial writes itself.
  [[nodiscard]] long write(const void* data, size_t length);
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

// True when a file could be written at path: an existing file that opens for
// writing, or a missing one that can be created there (it is created and
// removed again to know). Empties and changes no existing file.
bool can_write_file(const std::string& path);
