/*
 * Hands out worksheet records one by one, from a stream or from a list in memory, and can start
 * over or fetch a single record by its offset. A file source needs a successful open or an adopt
 * before next, which uses the stream without testing for null. While next reads, offset_ and
 * eofSeen_ follow the stream position, so whatever moves the stream back must reset both, as adopt
 * and rewind do.
 */
#include "wj2/record_source.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/standard_stream.h"
#include "wj2/little_endian.h"
#include "wj2/worksheet_format.h"

namespace {

std::string at_offset(size_t offset) { return "record at offset " + std::to_string(offset); }

// Copies what is left of from into an unnamed temporary file, read from its
// start; nullptr when that fails.
std::FILE* copy_to_temporary(std::FILE* from) {
  std::FILE* copy = std::tmpfile();
  if (!copy) return nullptr;
  char chunk[65536];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, from)) > 0;) {
    // A short write sets the error flag of copy, which the test after the loop picks up.
    if (std::fwrite(chunk, 1, got, copy) != got) break;
  }
  // fread gives 0 at the end and on an error alike, so ferror has to tell them apart. The flush
  // brings out a write error that buffering had held back, such as a full disk.
  if (std::ferror(from) || std::ferror(copy) || std::fflush(copy) != 0 || std::fseek(copy, 0, SEEK_SET) != 0) {
    std::fclose(copy);
    return nullptr;
  }
  return copy;
}

}  // namespace

WorksheetFileRecords::~WorksheetFileRecords() {
  if (file_) std::fclose(file_);
}

bool WorksheetFileRecords::open(const std::string& path, std::string& error) {
  // "-" is standard input, read through a descriptor of its own.
  int in = names_standard_stream(path) ? dup(STDIN_FILENO) : -1;
  // Because the descriptor is a duplicate, closing this stream later leaves standard input itself
  // open.
  std::FILE* file =
      names_standard_stream(path) ? (in >= 0 ? fdopen(in, "rb") : nullptr) : std::fopen(path.c_str(), "rb");
  if (!file) {
    // A failed fdopen does not take over the descriptor, so it is closed here.
    if (in >= 0) close(in);
    return error = "cannot open " + path, false;
  }
  struct stat info;
  // rewind and read_at need a file that can be read at any position, so whatever is not known to
  // be a regular file goes through the copy.
  if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
    std::FILE* copy = copy_to_temporary(file);
    std::fclose(file);
    if (!copy) return error = "cannot read " + path, false;
    file = copy;
  }
  // Reached only once the new stream is ready: a failed open leaves an earlier stream in place.
  adopt(file);
  return true;
}

void WorksheetFileRecords::adopt(std::FILE* stream) {
  if (file_) std::fclose(file_);
  file_ = stream;
  offset_ = 0;
  eofSeen_ = false;
}

RecordSource::Next WorksheetFileRecords::next(WorksheetRecord& record, std::string& error) {
  if (eofSeen_) return after_eof(error);
  unsigned char header[wj2::kHeaderSize];
  size_t got = std::fread(header, 1, sizeof header, file_);
  // No bytes at all where a header is due means that the file stopped between two records, without
  // an EOF record; a few bytes mean a cut header.
  if (got == 0) return error = "no EOF record at the end", Next::Fault;
  if (got < sizeof header) return error = at_offset(offset_) + ": header cut short", Next::Fault;
  record.type = Get16(header);
  record.offset = offset_;
  size_t length = Get16(header + 2);
  record.data.resize(length);
  size_t available = std::fread(record.data.data(), 1, length, file_);
  if (available < length)
    return error = at_offset(offset_) + " (type " + std::to_string(record.type) + "): data cut short, " +
                   std::to_string(available) + " of " + std::to_string(length) + " bytes",
           Next::Fault;
  // offset_ is still 0 only for the first record, since each record read moves it on by at least
  // its header.
  if (offset_ == 0 && record.type != wj2::kBof) return error = "the first record is not BOF", Next::Fault;
  // A BOF at offset 0 with 2 bytes of data puts the next record at 0 + 4 + 2 = 6.
  offset_ += wj2::kHeaderSize + length;
  eofSeen_ = record.type == wj2::kEof;
  return Next::Record;
}

// Nothing may follow the EOF record.
RecordSource::Next WorksheetFileRecords::after_eof(std::string& error) {
  // Counting the extra bytes uses up the stream, so another call after this Fault would give End;
  // a caller has to stop at the first Fault.
  size_t after = 0;
  char chunk[4096];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file_)) > 0;) after += got;
  if (after == 0) return Next::End;
  return error = std::to_string(after) + " bytes after the EOF record", Next::Fault;
}

bool WorksheetFileRecords::rewind() {
  // fseek also clears the stream's end-of-file state, so next can read again after a full pass.
  if (!file_ || std::fseek(file_, 0, SEEK_SET) != 0) return false;
  offset_ = 0;
  eofSeen_ = false;
  return true;
}

// Read straight from the file, past the stream's buffer: cells gathered out
// of order are read one by one from all over the file.
bool WorksheetFileRecords::read_at(size_t offset, WorksheetRecord& record) {
  if (!file_) return false;
  unsigned char header[wj2::kHeaderSize];
  auto at = static_cast<off_t>(offset);
  // The offset must be one that next stored in a record: the bytes found there are taken for a
  // header without a further check.
  if (pread(fileno(file_), header, sizeof header, at) != static_cast<ssize_t>(sizeof header)) return false;
  record.type = Get16(header);
  record.offset = offset;
  record.data.resize(Get16(header + 2));
  auto length = static_cast<ssize_t>(record.data.size());
  return pread(fileno(file_), record.data.data(), record.data.size(), at + static_cast<off_t>(sizeof header)) == length;
}

RecordSource::Next RecordList::next(WorksheetRecord& record, std::string&) {
  // The list is taken as it is, with no test for BOF or EOF, and no call gives Fault.
  if (at_ == records_.size()) return Next::End;
  record = records_[at_++];
  return Next::Record;
}

bool RecordList::rewind() {
  at_ = 0;
  return true;
}

bool RecordList::read_at(size_t offset, WorksheetRecord& record) {
  // A binary search, so the records must lie in rising order of offset, as they do in file order.
  auto found = std::lower_bound(records_.begin(), records_.end(), offset,
                                [](const WorksheetRecord& r, size_t wanted) { return r.offset < wanted; });
  if (found == records_.end() || found->offset != offset) return false;
  record = *found;
  return true;
}
