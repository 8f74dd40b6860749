/*
 * Cuts records in place out of one large buffer. next_record parses at the read point; when it
 * stops with More, the caller runs next_block, which moves the unfinished bytes to the front and
 * reads more behind them, and then asks again. Whatever passes over bytes advances begin_ and
 * consumed_ together, so the buffer position and the file offset stay in step. Once ended_ is set,
 * a shortage of bytes is a fault and no longer a reason to wait, and a fault or the end, once
 * reported, is repeated on later calls.
 */
#include "run/framed_input.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/console.h"
#include "platform/standard_stream.h"
#include "run/descriptor_words.h"

namespace {

// A byte of text, ASCII or EBCDIC: no control byte but tab, CR and LF.
bool is_text_byte(unsigned char c) { return c >= 0x20 ? c != 0x7F && c != 0xFF : c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

bool FramedInput::open(const std::string& path, RecordFormat format, const RecordFrame& frame) {
  file_ = open_read_or_standard_input(path);
  if (!file_.is_open()) return false;
  format_ = format;
  littleEndian_ = frame.littleEndian;
  lengthAdjust_ = frame.lengthOfData ? kDescriptorSize : 0;
  before_ = static_cast<size_t>(frame.before);
  after_ = static_cast<size_t>(frame.after);
  trailer_ = static_cast<size_t>(frame.trailer);
  headerLeft_ = frame.header;
  buffer_ = std::make_unique<unsigned char[]>(kBlockSize);
  // A length of 0 or less is kept as 0, which switches off the checks against the file's length in
  // stray and open_block.
  length_ = std::max<int64_t>(file_.length(), 0);
  head_.fileLength = length_;
  return true;
}

bool FramedInput::next_block() {
  size_t left = held();
  if (left > 0 && begin_ > 0) std::memmove(buffer_.get(), at(), left);
  begin_ = 0;
  end_ = left;
  long got = ended_ ? 0 : file_.read(buffer_.get() + end_, kBlockSize - end_);
  if (got < 0) readError_ = errno;
  // A read error ends the input just as the end of the file does, so records already held are
  // still handed out; readError_ tells the two apart.
  if (got <= 0) ended_ = true;
  // Given just the new bytes, before end_ moves, so that the bytes carried over are not counted
  // twice.
  if (got > 0) keep_head(head_, buffer_.get() + end_, static_cast<size_t>(got));
  if (got > 0) end_ += static_cast<size_t>(got);
  return got > 0;
}

FramedNext FramedInput::fail(const char* what) {
  fault_ = {what, records_ + 1, consumed_};
  return FramedNext::Fault;
}

FramedNext FramedInput::stray(const char* what) {
  const unsigned char* rest = at();
  // The buffer must hold everything up to the known end, as with length_ 1000, consumed_ 960 and
  // 40 bytes held. Without a known length, strayAt is not set.
  bool toTheEnd = length_ > 0 && consumed_ + static_cast<int64_t>(held()) == length_;
  if (toTheEnd && std::all_of(rest, rest + held(), is_text_byte)) head_.strayAt = consumed_;
  return fail(what);
}

FramedNext FramedInput::take(FramedRecord& record, size_t rawLength, size_t dataStart, size_t dataLength) {
  // Filled before begin_ moves, because at() is computed from it.
  record = {at() + dataStart, dataLength, at(), rawLength};
  begin_ += rawLength;
  consumed_ += static_cast<int64_t>(rawLength);
  ++records_;
  return FramedNext::Record;
}

FramedNext FramedInput::skip_header() {
  // A header longer than the bytes held is passed over in several fills, each call taking what is
  // there. Record as the result means only that parsing may go on.
  auto skipped = static_cast<size_t>(std::min(headerLeft_, static_cast<int64_t>(held())));
  begin_ += skipped;
  consumed_ += static_cast<int64_t>(skipped);
  headerLeft_ -= static_cast<int64_t>(skipped);
  if (headerLeft_ == 0) return FramedNext::Record;
  return ended_ ? fail(CONSOLE_TEXT("ファイルが FRAME の HEADER より短いです")) : FramedNext::More;
}

FramedNext FramedInput::next(FramedRecord& record) {
  // stop_ still holds the result of the previous call here. More is not repeated, since a fill may
  // have brought new bytes.
  if (stop_ == FramedNext::Fault || stop_ == FramedNext::End) return stop_;
  if (headerLeft_ > 0) {
    if (FramedNext passed = skip_header(); passed != FramedNext::Record) return passed;
  }
  // Has to come before the return of End below, or a block cut short would pass for a regular end.
  if (available() == 0 && ended_ && blockLeft_ > 0) {
    // A block whose end the input never reached: what the length check of
    // a file's block finds at its descriptor, found for a pipe at the end.
    fault_ = blockStart_;
    return FramedNext::Fault;
  }
  if (available() == 0 && ended_ && held() < trailer_)
    return fail(CONSOLE_TEXT("ファイルの残りが FRAME の TRAILER より短いです"));
  // At the end of the input, available() is 0 when just the trailer is left, so its bytes are not
  // parsed as a record.
  if (available() == 0) return ended_ ? FramedNext::End : FramedNext::More;
  switch (format_) {
    case RecordFormat::VariableBlocked: return next_in_block(record);
    case RecordFormat::Lines: return next_line(record);
    default: return next_variable(record);
  }
}

size_t FramedInput::record_length(FramedNext& next, const char* cut) {
  // The bytes before the record and the whole word must be in before the word is read.
  if (available() < before_ + kDescriptorSize) {
    next = short_of(cut);
    return 0;
  }
  const unsigned char* word = at() + before_;
  size_t length = framed_length(word);
  // Bytes that are no descriptor at all: where a V file's trailer may begin.
  bool variable = format_ == RecordFormat::Variable;
  if (length < kDescriptorSize) {
    const char* what = CONSOLE_TEXT("レコード記述子の長さが 4 未満です");
    next = variable ? stray(what) : fail(what);
    return 0;
  }
  if (!reserved_is_zero(word)) {
    const char* what = CONSOLE_TEXT("レコード記述子の後半 2 バイトが 0 ではありません");
    next = variable ? stray(what) : fail(what);
    return 0;
  }
  return length;
}

// A record descriptor and its record, whole in the file.
FramedNext FramedInput::next_variable(FramedRecord& record) {
  FramedNext next = FramedNext::Record;
  size_t length = record_length(next, CONSOLE_TEXT("レコード記述子がファイルの終わりで切れています"));
  if (length == 0) return next;
  // With 2 bytes before, 1 after and a length of 84, the raw record is 87 bytes and its 80 data
  // bytes start at 6.
  size_t rawLength = before_ + length + after_;
  // The read point has not moved, so after More the same descriptor is read again from the
  // refilled buffer.
  if (available() < rawLength) return short_of(CONSOLE_TEXT("レコード記述子の長さがファイルの残りを越えます"));
  return take(record, rawLength, before_ + kDescriptorSize, length - kDescriptorSize);
}

// A block descriptor: the block's records must then fill it exactly.
FramedNext FramedInput::open_block() {
  if (available() < kDescriptorSize) return short_of(CONSOLE_TEXT("ブロック記述子がファイルの終わりで切れています"));
  const unsigned char* word = at();
  auto length = static_cast<int64_t>(framed_length(word));
  // Tested before the zero bytes, because here they belong to the length: 80 01 00 00, high byte
  // first, is a block of 65536 bytes.
  if (is_extended_block(word, littleEndian_)) {
    length = extended_block_length(word, littleEndian_) + static_cast<int64_t>(lengthAdjust_);
  } else if (!reserved_is_zero(word)) {
    return stray(CONSOLE_TEXT("ブロック記述子の後半 2 バイトが 0 ではありません"));
  }
  if (length < static_cast<int64_t>(kDescriptorSize)) return stray(CONSOLE_TEXT("ブロック記述子の長さが 4 未満です"));
  const char* pastTheEnd = CONSOLE_TEXT("ブロック記述子の長さがファイルの残りを越えます");
  // Impossible when the length is unknown; next then reports blockStart_ if the input ends inside
  // the block.
  if (length_ > 0 && consumed_ + length > length_ - static_cast<int64_t>(trailer_)) return fail(pastTheEnd);
  // Noted before consumed_ moves, so the offset is that of the block descriptor.
  blockStart_ = {pastTheEnd, records_ + 1, consumed_};
  begin_ += kDescriptorSize;
  consumed_ += static_cast<int64_t>(kDescriptorSize);
  blockLeft_ = length - static_cast<int64_t>(kDescriptorSize);
  return FramedNext::Record;
}

FramedNext FramedInput::next_in_block(FramedRecord& record) {
  // A loop, because a block of length 4 holds no record and leaves blockLeft_ at 0.
  while (blockLeft_ == 0) {
    if (available() == 0) return ended_ ? FramedNext::End : FramedNext::More;
    if (FramedNext opened = open_block(); opened != FramedNext::Record) return opened;
  }
  const char* mismatch = CONSOLE_TEXT("ブロックの長さがレコードと合いません");
  if (blockLeft_ < static_cast<int64_t>(before_ + kDescriptorSize)) return fail(mismatch);
  FramedNext next = FramedNext::Record;
  size_t length = record_length(next, mismatch);
  if (length == 0) return next;
  size_t rawLength = before_ + length + after_;
  // Checked before waiting for more bytes: a record of 84 in a block with 80 left is wrong
  // whatever follows.
  if (static_cast<int64_t>(rawLength) > blockLeft_) return fail(mismatch);
  if (available() < rawLength) return short_of(CONSOLE_TEXT("レコード記述子の長さがファイルの残りを越えます"));
  // Reduced only when the record is handed out, so a retry after More starts from the same count.
  blockLeft_ -= static_cast<int64_t>(rawLength);
  return take(record, rawLength, before_ + kDescriptorSize, length - kDescriptorSize);
}

// A line up to its LF (or the end of the file), at most kMaxRecord bytes,
// between the bytes before and after every record.
FramedNext FramedInput::next_line(FramedRecord& record) {
  if (available() < before_) return short_of(CONSOLE_TEXT("行の前のバイトがファイルの終わりで切れています"));
  const unsigned char* line = at() + before_;
  size_t room = available() - before_;
  // One byte more than the limit, so a line of 65535 bytes still finds its LF; a CR before the LF
  // counts toward the limit.
  const void* lf = std::memchr(line, '\n', std::min(room, kMaxRecord + 1));
  if (lf != nullptr) {
    size_t lineEnd = static_cast<size_t>(static_cast<const unsigned char*>(lf) - line);
    // For AB CR LF, lineEnd is 3, the data is 2 bytes long and the raw record has 4, besides the
    // bytes before and after.
    size_t dataLength = lineEnd > 0 && line[lineEnd - 1] == '\r' ? lineEnd - 1 : lineEnd;
    size_t rawLength = before_ + lineEnd + 1 + after_;
    if (available() < rawLength) return short_of(CONSOLE_TEXT("行の後のバイトがファイルの終わりで切れています"));
    return take(record, rawLength, before_, dataLength);
  }
  if (room > kMaxRecord) return fail(CONSOLE_TEXT("行が 65535 バイトを越えます"));
  // The LF may still come with the next fill, so the line is not cut here.
  if (!ended_) return FramedNext::More;
  // available() leaves the trailer out, so its bytes stay behind and do not join the line.
  return take(record, available(), before_, room);  // the last line has no LF
}
