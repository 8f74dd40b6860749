/*
 * Reads the input a block at a time and words the messages for a record cut short and for a failed
 * read. The unread bytes lie between blockNext_ and blockFill_. After open(), next_block() moves
 * them to the front, lets fill() append one read and skip_header() drop any header bytes still
 * due; next_record() then hands out records until too few bytes remain.
 */
#include "run/record_input.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/console.h"
#include "platform/standard_stream.h"

bool RecordInput::open(const std::string& path, size_t recordLength, const RecordFrame& frame) {
  file_ = open_read_or_standard_input(path);
  if (!file_.is_open()) return false;
  // At least 1, because the block size and the remainder in the messages divide by it. With
  // 80-byte records and 2 bytes before and after each, it is 84, and a block takes 12483 records,
  // 1048572 bytes, plus the trailer.
  recordLength_ = std::max<size_t>(recordLength, 1) + static_cast<size_t>(frame.before + frame.after);
  trailer_ = static_cast<size_t>(frame.trailer);
  header_ = headerLeft_ = frame.header;
  framed_ = frame.header + frame.trailer + frame.before + frame.after > 0;
  // Whole records, and room for the trailer held back after them.
  blockSize_ = std::max<size_t>(kBlockTarget / recordLength_, 1) * recordLength_ + trailer_;
  block_ = std::make_unique<unsigned char[]>(blockSize_);
  blockFill_ = blockNext_ = 0;
  length_ = std::max<int64_t>(file_.length(), 0);
  position_ = 0;
  failed_ = false;
  readError_ = 0;
  head_ = {};
  return true;
}

bool RecordInput::fill() {
  // No read is tried after a failure, so readError_ keeps the errno of the first one.
  if (failed_ || blockFill_ == blockSize_) return false;
  long got = file_.read(block_.get() + blockFill_, blockSize_ - blockFill_);
  if (got < 0) {
    failed_ = true;
    readError_ = errno;
  }
  if (got <= 0) return false;
  keep_head(head_, block_.get() + blockFill_, static_cast<size_t>(got));
  blockFill_ += static_cast<size_t>(got);
  return true;
}

// A header may be longer than a block: with 100 header bytes and 60 in the block, 60 are dropped,
// the block is emptied and refilled, and 40 are still due. position_ counts them too, so it stays
// an offset in the input.
bool RecordInput::skip_header() {
  while (headerLeft_ > 0) {
    auto skipped = static_cast<size_t>(std::min(headerLeft_, static_cast<int64_t>(blockFill_ - blockNext_)));
    blockNext_ += skipped;
    position_ += static_cast<int64_t>(skipped);
    headerLeft_ -= static_cast<int64_t>(skipped);
    if (headerLeft_ == 0) break;
    blockNext_ = blockFill_ = 0;
    if (!fill()) return false;
  }
  return true;
}

bool RecordInput::next_block() {
  size_t left = blockFill_ - blockNext_;
  if (left > 0 && blockNext_ > 0) std::memmove(block_.get(), block_.get() + blockNext_, left);
  blockNext_ = 0;
  // Set before fill(), so the leftover still counts when no byte comes: ended_cleanly() compares
  // it with the trailer.
  blockFill_ = left;
  return fill() && skip_header();
}

namespace {

// The length line of a framed file: the bytes between its header and
// trailer against those of a record with the bytes around it.
void say_short_framed_record(const RecordInput& input) {
  auto length = static_cast<long long>(input.length());
  auto records = static_cast<long long>(input.records_length());
  auto record = static_cast<long long>(input.framed_record_length());
  if (length <= 0) return;  // a pipe: its length is not known
  if (records < 0) {
    // records is negative here, so subtracting it gives header plus trailer: 100 bytes with 120 of
    // frame leave -20, and 100 + 20 is 120.
    SAY("入力ファイルの大きさ %lld バイトは FRAME の HEADER と TRAILER の %lld バイトより小さいです\n", length,
        length - records);
    return;
  }
  if (records % record == 0) return;
  SAY("入力ファイルの HEADER と TRAILER の間の %lld バイトは、前後のバイトを含むレコード長 %lld バイトの倍数でなく、"
      "%lld バイト余ります\n",
      records, record, records % record);
}

}  // namespace

void say_short_record(const RecordInput& input, size_t recordLength) {
  SAY("\n\n入力データを正しく読めなかったか、ファイルが固定長でありません\n");
  if (input.framed()) {
    say_short_framed_record(input);
    return;
  }
  auto length = static_cast<long long>(input.length());
  auto record = static_cast<long long>(recordLength);
  // A length of 0, which open() also stores for a negative one, leaves no remainder and prints
  // nothing more.
  if (record <= 0 || length % record == 0) return;
  SAY("入力ファイルの大きさ %lld バイトはレコード長 %lld バイト（１行目の長さ）の倍数でなく、%lld バイト余ります\n", length,
      record, length % record);
}

void say_read_error(const char* path, int error) {
  SAY("\n\n入力ファイル[ %s ]の読み込みに失敗しました（%s）\n", path, std::strerror(error));
}
