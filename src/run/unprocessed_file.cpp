/*
 * Gathers skipped records into a replacement file. Opening claims the name and prepares a writer,
 * write_queued sends the queued runs, close flushes and syncs, and commit puts the result in
 * place. Callers close before they commit, and a failed start is abandoned at once.
 */
#include "run/unprocessed_file.h"

#include "platform/path.h"

std::string unprocessed_file_name(const std::string& directory, const std::string& inputPath) {
  return directory + split_path(inputPath).baseName + ".IGN";
}

bool UnprocessedFile::open(const HeldDirectory& directory, const std::string& name, bool append) {
  if (start(directory, name, append)) return true;
  abandon();
  return false;
}

bool UnprocessedFile::open(const std::string& name, bool append) {
  return open(HeldDirectory::open(split_path(name).directory), name, append);
}

// An append copies the old file, read without following a link; with no
// file at the name (a new month's input) it starts one, as a new sheet does.
bool UnprocessedFile::start(const HeldDirectory& directory, const std::string& name, bool append) {
  if (replacement_.claim(directory, name, false) != FileReplacement::Claim::Taken) return false;
  BinaryFile old;
  append = append && replacement_.target_exists();
  if (append) {
    old = replacement_.open_target();
    if (!old.is_open()) return false;
  }
  if (!replacement_.begin()) return false;
  if (append && !replacement_.copy_from(old, old.length())) return false;
  file_ = replacement_.open_writer();
  // The writer moves past the copied bytes so that new records follow the old ones.
  return file_.is_open() && (!append || file_.seek(old.length()));
}

bool UnprocessedFile::write_queued() {
  if (!failed_ && !runs_.empty()) {
    long written = file_.write_gathered(runs_.data(), runs_.size());
    // A short write fails too: 300 bytes out of 512 queued sets failed_, and later calls then drop
    // their runs unwritten.
    failed_ = written < 0 || static_cast<size_t>(written) != queuedBytes_;
    writeBack_.wrote(file_, queuedBytes_);
  }
  runs_.clear();
  queuedBytes_ = 0;
  return !failed_;
}

bool UnprocessedFile::close() {
  if (!file_.is_open()) return true;
  bool written = write_queued();
  // Closes even after a failed write; sync runs only when both steps succeeded.
  bool closed = file_.close();
  return written && closed && replacement_.sync();
}

// With nothing started there is nothing to put in place, which counts as success.
bool UnprocessedFile::commit() { return !replacement_.is_started() || replacement_.commit(); }

void UnprocessedFile::abandon() {
  static_cast<void>(file_.close());
  replacement_.abandon();
}
