#include "run/unprocessed_file.h"

#include "platform/path.h"

std::string unprocessed_file_name(const std::string& directory, const std::string& inputPath) {
  return directory + split_path(inputPath).baseName + ".IGN";
}

bool UnprocessedFile::open(const std::string& name, bool append) {
  file_ = append ? BinaryFile::open_append(name) : BinaryFile::create(name);
  runs_.clear();
  queuedBytes_ = 0;
  failed_ = false;
  return file_.is_open();
}

bool UnprocessedFile::write_queued() {
  if (!failed_ && !runs_.empty()) {
    long written = file_.write_gathered(runs_.data(), runs_.size());
    failed_ = written < 0 || static_cast<size_t>(written) != queuedBytes_;
  }
  runs_.clear();
  queuedBytes_ = 0;
  return !failed_;
}

bool UnprocessedFile::write(const unsigned char* record, size_t length) {
  queue(record, length);
  return write_queued();
}

bool UnprocessedFile::close() {
  if (!file_.is_open()) return true;
  bool written = write_queued();
  bool closed = file_.close();
  return written && closed;
}
