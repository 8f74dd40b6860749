// The input file of records, read in large blocks and handed to the run as
// views of the records in place: no copy and no system call per record.
//
// Fixed-length records take recordLength bytes each. A record that does
// not end in its block waits for the next one: its bytes move to the front
// of the block before the block is filled again. Records with a length of
// their own come from FramedInput. A frame's header is passed over, its
// trailer held back as no record, and the bytes before and after every
// record come with it: the views then hold them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/binary_file.h"
#include "run/framing_hints.h"
#include "run/record_bytes.h"

class RecordInput;

// Reports a record cut short: the not-fixed-length message, and, when the
// input's length is no multiple of recordLength, a line with the length,
// the record length (that of the field-definition line) and the bytes left
// over.
void say_short_record(const RecordInput& input, size_t recordLength);

// Reports a read of the input at path that failed with the errno value
// error: a failure of its own, not the end of the input.
void say_read_error(const char* path, int error);

class RecordInput {
 public:
  // About this many bytes a block: whole records, at least one.
  static constexpr size_t kBlockTarget = size_t{1} << 20;

  // Opens the file for records of recordLength bytes (1 or more) in frame
  // (its HEADER, TRAILER, BEFORE and AFTER) and allocates the block; false
  // when it cannot be opened. path "-" is standard input.
  [[nodiscard]] bool open(const std::string& path, size_t recordLength = 1, const RecordFrame& frame = {});
  // The file's length in bytes when it was opened.
  int64_t length() const { return length_; }
  // Bytes handed out so far: the position after the last record.
  int64_t position() const { return position_; }
  // The bytes of a record with those before and after it.
  size_t framed_record_length() const { return recordLength_; }
  // The file's bytes that are no header or trailer of its frame.
  int64_t records_length() const { return length_ - header_ - static_cast<int64_t>(trailer_); }
  // A frame other than the plain one has set how the records lie.
  bool framed() const { return framed_; }

  // Fills the block again: what is left of it (the start of a record), then
  // as many bytes as fit, reading until the block is full or the input
  // ends. The views of the last block are void from here. False when no
  // byte came: the end of the input, or a read error.
  bool next_block();
  // The block's next record, in place; false when the block holds no whole
  // record more.
  bool next_record(RecordView& record) {
    size_t length = framed_length(blockFill_ - blockNext_);
    if (length == 0) return false;
    record = RecordView(block_.get() + blockNext_, length);
    blockNext_ += length;
    position_ += static_cast<int64_t>(length);
    return true;
  }
  // After next_block() has come up empty: true when the input ended on a
  // record's end (and its trailer), false after a read error or with a part
  // of a record left.
  bool ended_cleanly() const { return !failed_ && headerLeft_ == 0 && blockFill_ - blockNext_ == trailer_; }
  // A read of the file failed (a failing disk, an I/O error): the records
  // ended there, not at the file's end. read_error() is why (errno).
  bool read_failed() const { return failed_; }
  int read_error() const { return readError_; }
  // The first bytes read, and the bytes read so far.
  const InputHead& head() const { return head_; }
  bool close() { return file_.close(); }

 private:
  // The length of the record that starts the available bytes, or 0 when
  // they hold no whole record.
  size_t framed_length(size_t available) const { return available >= recordLength_ + trailer_ ? recordLength_ : 0; }
  // Reads into the block past its fill; false when no byte came.
  bool fill();
  // Passes over the header's bytes in the block, reading more while it
  // goes on; false when the input ends first.
  bool skip_header();

  BinaryFile file_;
  std::unique_ptr<unsigned char[]> block_;
  size_t blockSize_ = 0;
  size_t recordLength_ = 1;  // with the bytes before and after a record
  size_t trailer_ = 0;
  int64_t header_ = 0;
  int64_t headerLeft_ = 0;
  bool framed_ = false;
  size_t blockFill_ = 0;
  size_t blockNext_ = 0;
  int64_t length_ = 0;
  int64_t position_ = 0;
  bool failed_ = false;
  int readError_ = 0;
  InputHead head_;
};
