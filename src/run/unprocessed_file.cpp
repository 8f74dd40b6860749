#include "run/unprocessed_file.h"

#include <cstring>

#include "platform/path.h"

std::string unprocessed_file_name(const std::string& directory, const std::string& inputPath) {
  return directory + split_path(inputPath).baseName + ".IGN";
}

bool UnprocessedFile::open(const std::string& name, bool append) {
  file_ = append ? BinaryFile::open_append(name) : BinaryFile::create(name);
  if (!file_.is_open()) return false;
  buffer_ = std::make_unique<unsigned char[]>(kBufferSize);
  filled_ = 0;
  return true;
}

bool UnprocessedFile::flush() {
  size_t pending = filled_;
  filled_ = 0;
  return pending == 0 || file_.write(buffer_.get(), pending) == static_cast<long>(pending);
}

bool UnprocessedFile::write(const unsigned char* record, size_t length) {
  if (filled_ + length > kBufferSize && !flush()) return false;
  if (length > kBufferSize) return file_.write(record, length) == static_cast<long>(length);
  std::memcpy(buffer_.get() + filled_, record, length);
  filled_ += length;
  return true;
}

bool UnprocessedFile::close() {
  if (!file_.is_open()) return true;
  bool flushed = flush();
  bool closed = file_.close();
  return flushed && closed;
}
