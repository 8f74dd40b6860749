// The input file of fixed-length records, read in large blocks: the run
// takes one record at a time out of the block, without a system call per
// record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/binary_file.h"

class RecordInput;

// Reports a record cut short: the not-fixed-length message, and, when the
// input's length is no multiple of recordLength, a line with the length,
// the record length (that of the field-definition line) and the bytes left
// over.
void say_short_record(const RecordInput& input, size_t recordLength);

class RecordInput {
 public:
  static constexpr size_t kBlockSize = 1 << 16;

  // Opens the file and allocates the block; false when it cannot be opened.
  [[nodiscard]] bool open(const std::string& path);
  // The file's length in bytes when it was opened.
  int64_t length() const { return length_; }
  // Bytes handed out so far: the position after the last record read.
  int64_t position() const { return position_; }
  // True when no byte is left (or the file cannot be read any further).
  bool at_end();
  // Copies the next recordLength bytes into destination; returns the bytes
  // copied, fewer only for a short last record or a read error.
  size_t read_record(unsigned char* destination, size_t recordLength);
  bool close() { return file_.close(); }

 private:
  // Refills the empty block; false at the end of the file or on an error.
  bool refill();

  BinaryFile file_;
  std::unique_ptr<unsigned char[]> block_;
  size_t blockFill_ = 0;
  size_t blockNext_ = 0;
  int64_t length_ = 0;
  int64_t position_ = 0;
  bool failed_ = false;
};
