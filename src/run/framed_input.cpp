/*
 * Cuts a byte stream into records by descriptors, blocks or line ends, working in one buffer that
 * next_block fills and next takes from. When next answers More, next_block has to bring in bytes
 * before next is called again; the position moves only when a whole descriptor or record is taken,
 * so the repeated call starts at the same byte. Records point into the buffer and are not copied,
 * so they hold only until the next refill.
 */
#include "run/framed_input.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/console.h"
#include "platform/standard_stream.h"

namespace {

constexpr size_t kDescriptorSize = 4;

uint16_t big_endian16(const unsigned char* bytes) { return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]); }

bool reserved_is_zero(const unsigned char* word) { return word[2] == 0 && word[3] == 0; }

}  // namespace

bool FramedInput::open(const std::string& path, RecordFormat format) {
  file_ = open_read_or_standard_input(path);
  if (!file_.is_open()) return false;
  format_ = format;
  buffer_ = std::make_unique<unsigned char[]>(kBlockSize);
  // A length below 0 becomes 0, and open_block then skips its check against the file's size.
  length_ = std::max<int64_t>(file_.length(), 0);
  return true;
}

bool FramedInput::next_block() {
  size_t left = available();
  // The unread tail moves to the front, so that a record cut by the buffer's end joins up with the
  // bytes read after it.
  if (left > 0 && begin_ > 0) std::memmove(buffer_.get(), at(), left);
  begin_ = 0;
  end_ = left;
  long got = ended_ ? 0 : file_.read(buffer_.get() + end_, kBlockSize - end_);
  if (got < 0) readError_ = errno;
  if (got <= 0) ended_ = true;
  if (got > 0) keep_head(head_, buffer_.get() + end_, static_cast<size_t>(got));
  if (got > 0) end_ += static_cast<size_t>(got);
  return got > 0;
}

FramedNext FramedInput::fail(const char* what) {
  // records_ counts the records already taken, so the faulty one is numbered one higher; consumed_
  // is the offset of the first byte not yet taken.
  fault_ = {what, records_ + 1, consumed_};
  return FramedNext::Fault;
}

FramedNext FramedInput::take(FramedRecord& record, size_t rawLength, size_t dataStart, size_t dataLength) {
  // The pointers are set before begin_ advances, because at() moves with it.
  record = {at() + dataStart, dataLength, at(), rawLength};
  begin_ += rawLength;
  consumed_ += static_cast<int64_t>(rawLength);
  ++records_;
  return FramedNext::Record;
}

FramedNext FramedInput::next(FramedRecord& record) {
  if (stop_ == FramedNext::Fault || stop_ == FramedNext::End) return stop_;
  if (available() == 0 && ended_ && blockLeft_ > 0) {
    // A block whose end the input never reached: what the length check of
    // a file's block finds at its descriptor, found for a pipe at the end.
    fault_ = blockStart_;
    return FramedNext::Fault;
  }
  if (available() == 0) return ended_ ? FramedNext::End : FramedNext::More;
  switch (format_) {
    case RecordFormat::VariableBlocked: return next_in_block(record);
    case RecordFormat::Lines: return next_line(record);
    default: return next_variable(record);
  }
}

// A record descriptor and its record, whole in the file.
FramedNext FramedInput::next_variable(FramedRecord& record) {
  if (available() < kDescriptorSize) return short_of(CONSOLE_TEXT("レコード記述子がファイルの終わりで切れています"));
  size_t length = big_endian16(at());
  if (length < kDescriptorSize) return fail(CONSOLE_TEXT("レコード記述子の長さが 4 未満です"));
  if (!reserved_is_zero(at())) return fail(CONSOLE_TEXT("レコード記述子の後半 2 バイトが 0 ではありません"));
  if (available() < length) return short_of(CONSOLE_TEXT("レコード記述子の長さがファイルの残りを越えます"));
  // The length counts the descriptor itself: 00 0A 00 00 means 10 raw bytes, 6 of them data.
  return take(record, length, kDescriptorSize, length - kDescriptorSize);
}

// A block descriptor: the block's records must then fill it exactly.
FramedNext FramedInput::open_block() {
  if (available() < kDescriptorSize) return short_of(CONSOLE_TEXT("ブロック記述子がファイルの終わりで切れています"));
  const unsigned char* word = at();
  int64_t length = big_endian16(word);
  if (word[0] & 0x80) {
    // The top bit marks the long form, a 31-bit length over all four bytes, which leaves no
    // reserved half to check: 80 01 00 00 gives 65536, so 65532 bytes remain for records.
    length = int64_t{word[0] & 0x7F} << 24 | int64_t{word[1]} << 16 | int64_t{word[2]} << 8 | word[3];
  } else if (!reserved_is_zero(word)) {
    return fail(CONSOLE_TEXT("ブロック記述子の後半 2 バイトが 0 ではありません"));
  }
  if (length < static_cast<int64_t>(kDescriptorSize)) return fail(CONSOLE_TEXT("ブロック記述子の長さが 4 未満です"));
  const char* pastTheEnd = CONSOLE_TEXT("ブロック記述子の長さがファイルの残りを越えます");
  if (length_ > 0 && consumed_ + length > length_) return fail(pastTheEnd);
  blockStart_ = {pastTheEnd, records_ + 1, consumed_};
  begin_ += kDescriptorSize;
  consumed_ += static_cast<int64_t>(kDescriptorSize);
  blockLeft_ = length - static_cast<int64_t>(kDescriptorSize);
  return FramedNext::Record;
}

FramedNext FramedInput::next_in_block(FramedRecord& record) {
  // A block of length 4 holds no records and leaves blockLeft_ at 0, so the loop goes on to the
  // next descriptor.
  while (blockLeft_ == 0) {
    if (available() == 0) return ended_ ? FramedNext::End : FramedNext::More;
    if (FramedNext opened = open_block(); opened != FramedNext::Record) return opened;
  }
  const char* mismatch = CONSOLE_TEXT("ブロックの長さがレコードと合いません");
  // With 1 to 3 bytes left, a descriptor read here would run into the next block.
  if (blockLeft_ < static_cast<int64_t>(kDescriptorSize)) return fail(mismatch);
  if (available() < kDescriptorSize) return short_of(mismatch);
  size_t length = big_endian16(at());
  if (length < kDescriptorSize) return fail(CONSOLE_TEXT("レコード記述子の長さが 4 未満です"));
  if (!reserved_is_zero(at())) return fail(CONSOLE_TEXT("レコード記述子の後半 2 バイトが 0 ではありません"));
  if (static_cast<int64_t>(length) > blockLeft_) return fail(mismatch);
  if (available() < length) return short_of(CONSOLE_TEXT("レコード記述子の長さがファイルの残りを越えます"));
  blockLeft_ -= static_cast<int64_t>(length);
  return take(record, length, kDescriptorSize, length - kDescriptorSize);
}

// A line up to its LF (or the end of the file), at most kMaxRecord bytes.
FramedNext FramedInput::next_line(FramedRecord& record) {
  // The search covers one byte more than kMaxRecord, so that a line of exactly that many bytes
  // still finds its LF.
  const void* lf = std::memchr(at(), '\n', std::min(available(), kMaxRecord + 1));
  if (lf != nullptr) {
    size_t lineEnd = static_cast<size_t>(static_cast<const unsigned char*>(lf) - at());
    size_t dataLength = lineEnd > 0 && at()[lineEnd - 1] == '\r' ? lineEnd - 1 : lineEnd;
    return take(record, lineEnd + 1, 0, dataLength);
  }
  if (available() > kMaxRecord) return fail(CONSOLE_TEXT("行が 65535 バイトを越えます"));
  if (!ended_) return FramedNext::More;
  // A CR at the very end stays in the data, since one is dropped only before an LF.
  return take(record, available(), 0, available());  // the last line has no LF
}
