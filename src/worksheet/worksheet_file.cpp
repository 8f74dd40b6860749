/*
 * Assembles each record in a record buffer, then copies it behind those already queued. flush()
 * hands the queue to the file in one write, and failed_ makes a failure permanent.
 */
#include "worksheet/worksheet_file.h"

#include <cstring>

#include "worksheet/little_endian.h"

namespace {
// Large enough that a sheet of many small cells costs few system calls.
constexpr size_t kOutputBufferSize = 64 * 1024;
}  // namespace

WorksheetFile::WorksheetFile() : output_(kOutputBufferSize) {}

WorksheetFile::~WorksheetFile() {
  if (handle.is_open()) flush();
}

int WorksheetFile::write_record(uint16_t type, const unsigned char* data, size_t length) {
  if (length > wj2::kMaxDataSize || failed_) return -1;
  Put16(record.data(), type);
  Put16(record.data() + 2, static_cast<uint16_t>(length));
  if (length > 0) std::memcpy(record.data() + wj2::kHeaderSize, data, length);
  size_t size = wj2::kHeaderSize + length;
  // With 65500 bytes queued, a 252-byte record would pass 65536, so the queue is written out first
  // and the record starts at offset 0.
  if (queued_ + size > output_.size() && !flush()) return -1;
  std::memcpy(output_.data() + queued_, record.data(), size);
  queued_ += size;
  return 0;
}

bool WorksheetFile::flush() {
  if (failed_) return false;
  if (queued_ == 0) return true;
  long written = handle.write(output_.data(), queued_);
  // A short write counts as a failure too.
  if (written < 0 || static_cast<size_t>(written) != queued_) failed_ = true;
  queued_ = 0;
  return !failed_;
}

bool WorksheetFile::close() {
  bool flushed = flush();
  bool closed = handle.close();
  return flushed && closed;
}
