/*
 * Queues records in one buffer and passes them to an open file. start_record checks the length,
 * reserves room and encodes the header there, and write_record copies the data behind it.
 * Everything leaves through flush(), which close() and the destructor call as well.
 */
#include "wj2/worksheet_file.h"

#include <cstring>
#include <utility>

#include "wj2/record_encoding.h"

namespace {
// Large enough that a sheet of many small cells costs few system calls.
constexpr size_t kOutputBufferSize = 64 * 1024;
}  // namespace

WorksheetFile::WorksheetFile() : output_(kOutputBufferSize) {}

void WorksheetFile::start_writing(BinaryFile file, int openMode) {
  handle_ = std::move(file);
  openMode_ = openMode;
}

WorksheetFile::~WorksheetFile() {
  if (handle_.is_open()) static_cast<void>(flush());
}

unsigned char* WorksheetFile::start_record(uint16_t type, size_t length) {
  if (length > wj2::kMaxDataSize) return nullptr;
  unsigned char* record = output_.reserve(handle_, wj2::kHeaderSize + length);
  return record ? wj2::encode_header(record, type, length) : nullptr;
}

int WorksheetFile::write_record(uint16_t type, const unsigned char* data, size_t length) {
  unsigned char* recordData = start_record(type, length);
  if (!recordData) return -1;
  if (length > 0) std::memcpy(recordData, data, length);
  return 0;
}

bool WorksheetFile::flush() { return output_.flush(handle_); }

bool WorksheetFile::close() {
  bool flushed = flush();
  // The close is tried even after a failed flush, so the handle is not kept open by a write error.
  bool closed = handle_.close();
  return flushed && closed;
}

bool WorksheetFile::commit() {
  // close() comes first, so the replacement is committed only once the queued bytes are written
  // and the file is closed.
  if (close() && replacement_.commit()) return true;
  replacement_.abandon();
  return false;
}

void WorksheetFile::abandon() {
  static_cast<void>(handle_.close());
  replacement_.abandon();
}
