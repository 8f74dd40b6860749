#include "run/unprocessed_file.h"

#include "platform/path.h"

std::string unprocessed_file_name(const std::string& directory, const std::string& inputPath) {
  return directory + split_path(inputPath).baseName + ".IGN";
}

bool UnprocessedFile::open(const std::string& name, bool append) {
  file_ = append ? BinaryFile::open_append(name) : BinaryFile::create(name);
  return file_.is_open();
}

bool UnprocessedFile::write(const unsigned char* record, size_t length) {
  return buffer_.append(file_, record, length);
}

bool UnprocessedFile::close() {
  if (!file_.is_open()) return true;
  bool flushed = buffer_.flush(file_);
  bool closed = file_.close();
  return flushed && closed;
}
