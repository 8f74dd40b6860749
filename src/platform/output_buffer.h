// Bytes on their way into a binary file, collected so that they reach it in
// large writes instead of one system call each.
//
// A failed write is never lost: it sticks, so every later reserve, append
// and flush fails too. What is written has its write-back started early.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/binary_file.h"
#include "platform/write_back.h"

class OutputBuffer {
 public:
  explicit OutputBuffer(size_t capacity) : bytes_(capacity) {}

  // Room for length more bytes, to be filled by the caller before the next
  // call; what is queued is written to file first when they do not fit.
  // nullptr after a failed write, or when length exceeds the capacity.
  unsigned char* reserve(BinaryFile& file, size_t length) {
    if (failed_ || queued_ + length > bytes_.size()) return reserve_after_flush(file, length);
    unsigned char* room = bytes_.data() + queued_;  // the common case: it fits
    queued_ += length;
    return room;
  }
  // Gives back the last unused bytes of the room reserve gave last, which
  // the caller did not fill; before any other call.
  void give_back(size_t unused) { queued_ -= unused; }
  // Queues length bytes; bytes that do not fit the buffer at all are
  // written straight after what is queued. False after a failed write.
  bool append(BinaryFile& file, const void* data, size_t length);
  // Writes everything queued to file. False when any write has failed.
  [[nodiscard]] bool flush(BinaryFile& file);
  bool failed() const { return failed_; }

 private:
  // reserve when what is queued must be written out first.
  unsigned char* reserve_after_flush(BinaryFile& file, size_t length);

  std::vector<unsigned char> bytes_;
  size_t queued_ = 0;
  bool failed_ = false;
  EarlyWriteBack writeBack_;
};
