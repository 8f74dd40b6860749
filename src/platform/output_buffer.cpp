/*
 * Small pieces are copied into one fixed buffer and larger ones bypass it, but only after a flush,
 * so bytes reach the file in call order.
 */
#include "platform/output_buffer.h"

#include <cstring>

unsigned char* OutputBuffer::reserve_after_flush(BinaryFile& file, size_t length) {
  if (failed_ || length > bytes_.size()) return nullptr;
  // With a capacity of 100 and 80 queued, 30 more flush the 80 and start at offset 0.
  if (queued_ + length > bytes_.size() && !flush(file)) return nullptr;
  unsigned char* room = bytes_.data() + queued_;
  queued_ += length;
  return room;
}

bool OutputBuffer::append(BinaryFile& file, const void* data, size_t length) {
  if (length > bytes_.size()) {
    if (!flush(file)) return false;
    if (file.write(data, length) != static_cast<long>(length)) failed_ = true;
    writeBack_.wrote(file, length);
    return !failed_;
  }
  unsigned char* room = reserve(file, length);
  if (!room) return false;
  if (length > 0) std::memcpy(room, data, length);
  return true;
}

bool OutputBuffer::flush(BinaryFile& file) {
  if (failed_) return false;
  if (queued_ == 0) return true;
  long written = file.write(bytes_.data(), queued_);
  if (written < 0 || static_cast<size_t>(written) != queued_) failed_ = true;
  writeBack_.wrote(file, queued_);
  // Emptied after a failed write too; failed_ already bars another try.
  queued_ = 0;
  return !failed_;
}
