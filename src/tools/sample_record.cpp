#include "tools/sample_record.h"

#include "platform/binary_file.h"
#include "platform/console.h"

static_assert(kMaxSkeletonRecord <= static_cast<int32_t>(kWorkBufferSize));

bool check_record_length(int32_t length) {
  if (length == 0) {
    SAY("DB Length Error  [ %d ]\n", length);
    return false;
  }
  if (length < 0 || length > kMaxSkeletonRecord) {
    SAY("エラー：レコード長は 1 ～ %d で指定してください  [ %d ]\n", static_cast<int>(kMaxSkeletonRecord), length);
    return false;
  }
  return true;
}

bool check_record_number(int32_t number) {
  if (number == 0) {
    SAY("Record Length Error  [ %d ]\n", number);
    return false;
  }
  if (number < 0) {
    SAY("エラー：レコード番号は 1 以上で指定してください  [ %d ]\n", number);
    return false;
  }
  return true;
}

namespace {

// Asks whether to dump from a file that is no whole number of records.
bool confirm_partial_file() {
  SAY("ﾌｧｲﾙの長さがﾚｺｰﾄﾞ長の整数倍になっていません  処理を続けますか？  ( Y/N ) : ");
  int key = console::read_key();
  SAY("\n");
  if (key == 'Y' || key == 'y') return true;
  SAY("キャンセルされました\n");
  return false;
}

// Tests the file's length against the wanted record; the product is taken in
// 64 bits, so that a large record number cannot wrap round to a small one.
bool check_file_length(int64_t fileLength, const DumpRequest& request) {
  int64_t recordEnd = int64_t{request.recordLength} * request.recordNumber;
  if (fileLength < recordEnd) {
    SAY("指定されたレコード域がファイルの長さを越えています\n");
    return false;
  }
  return fileLength % request.recordLength == 0 || confirm_partial_file();
}

// Reads the wanted record straight from its place in the file; the length
// test has made sure the file holds all of it.
bool read_record(BinaryFile& file, const DumpRequest& request, WorkBuffer& buffer) {
  auto length = static_cast<size_t>(request.recordLength);
  int64_t offset = int64_t{request.recordLength} * (request.recordNumber - 1);
  if (file.seek(offset) && file.read(buffer.data(), length) == static_cast<long>(length)) return true;
  SAY("エラー：ファイルの読み込みに失敗しました\n");
  return false;
}

}  // namespace

int read_sample_record(const DumpRequest& request, WorkBuffer& buffer) {
  if (!check_record_length(request.recordLength) || !check_record_number(request.recordNumber)) return -1;
  BinaryFile file = BinaryFile::open_read(request.inputName);
  if (!file.is_open()) {
    SAY("エラー：ファイル[ %s ]がありません\n", request.inputName.c_str());
    return -1;
  }
  if (!check_file_length(file.length(), request) || !read_record(file, request, buffer)) return -1;
  file.close();
  return 0;
}
