#include "run/record_input.h"

#include <algorithm>
#include <cstring>

#include "platform/console.h"

bool RecordInput::open(const std::string& path) {
  file_ = BinaryFile::open_read(path);
  if (!file_.is_open()) return false;
  block_ = std::make_unique<unsigned char[]>(kBlockSize);
  length_ = std::max<int64_t>(file_.length(), 0);
  return true;
}

bool RecordInput::refill() {
  if (failed_) return false;
  long got = file_.read(block_.get(), kBlockSize);
  if (got < 0) failed_ = true;
  blockNext_ = 0;
  blockFill_ = got > 0 ? static_cast<size_t>(got) : 0;
  return blockFill_ > 0;
}

// A read error is not the end: the next read then comes up short.
bool RecordInput::at_end() {
  if (blockNext_ < blockFill_ || refill()) return false;
  return !failed_;
}

size_t RecordInput::read_record(unsigned char* destination, size_t recordLength) {
  size_t copied = 0;
  while (copied < recordLength) {
    if (blockNext_ == blockFill_ && !refill()) break;
    size_t take = std::min(recordLength - copied, blockFill_ - blockNext_);
    std::memcpy(destination + copied, block_.get() + blockNext_, take);
    blockNext_ += take;
    copied += take;
  }
  position_ += static_cast<int64_t>(copied);
  return copied;
}

void say_short_record(const RecordInput& input, size_t recordLength) {
  SAY("\n\n入力データを正しく読めなかったか、ファイルが固定長でありません\n");
  auto length = static_cast<long long>(input.length());
  auto record = static_cast<long long>(recordLength);
  if (record <= 0 || length % record == 0) return;
  SAY("入力ファイルの大きさ %lld バイトはレコード長 %lld バイト（１行目の長さ）の倍数でなく、%lld バイト余ります\n", length,
      record, length % record);
}
