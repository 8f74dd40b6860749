/*
 * Reads the input block by block and reports input that ends badly. open sizes the block; then the
 * caller takes records with next_record until none is whole, and next_block moves the rest to the
 * front and reads on behind it. A failed read stays recorded, so that it can be told from the end
 * of the input.
 */
#include "run/record_input.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/console.h"
#include "platform/standard_stream.h"

bool RecordInput::open(const std::string& path, size_t recordLength) {
  file_ = open_read_or_standard_input(path);
  if (!file_.is_open()) return false;
  recordLength_ = std::max<size_t>(recordLength, 1);
  // A whole number of records: at 300 bytes each, 1048576 / 300 = 3495 records make a block of
  // 1048500 bytes.
  blockSize_ = std::max<size_t>(kBlockTarget / recordLength_, 1) * recordLength_;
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
  if (failed_ || blockFill_ == blockSize_) return false;
  long got = file_.read(block_.get() + blockFill_, blockSize_ - blockFill_);
  if (got < 0) {
    failed_ = true;
    // Taken at once, before a later call can change errno.
    readError_ = errno;
  }
  if (got <= 0) return false;
  keep_head(head_, block_.get() + blockFill_, static_cast<size_t>(got));
  blockFill_ += static_cast<size_t>(got);
  return true;
}

bool RecordInput::next_block() {
  size_t left = blockFill_ - blockNext_;
  // The two ranges can overlap, which memmove allows and memcpy does not.
  if (left > 0 && blockNext_ > 0) std::memmove(block_.get(), block_.get() + blockNext_, left);
  blockNext_ = 0;
  blockFill_ = left;
  return fill();
}

void say_short_record(const RecordInput& input, size_t recordLength) {
  SAY("\n\n入力データを正しく読めなかったか、ファイルが固定長でありません\n");
  auto length = static_cast<long long>(input.length());
  auto record = static_cast<long long>(recordLength);
  // A length of 0, which open also stores for a negative one, stops here too.
  if (record <= 0 || length % record == 0) return;
  SAY("入力ファイルの大きさ %lld バイトはレコード長 %lld バイト（１行目の長さ）の倍数でなく、%lld バイト余ります\n", length,
      record, length % record);
}

void say_read_error(const char* path, int error) {
  SAY("\n\n入力ファイル[ %s ]の読み込みに失敗しました（%s）\n", path, std::strerror(error));
}
