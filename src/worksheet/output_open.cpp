/*
 * Decides whether the output is created or extended, and opens it accordingly. open_output looks
 * first for an existing file, then at the write mode, asking the user when that is neither A nor
 * O. An append goes through read_range, which checks the tail, reads the old extent into the
 * cursor and leaves the file positioned for new records. Each failure prints its message where it
 * is found and travels up as -1.
 */
#include "worksheet/output_open.h"

#include <cstring>

#include "platform/console.h"
#include "worksheet/little_endian.h"
#include "worksheet/range_walk.h"
#include "worksheet/worksheet_format.h"

namespace {

// Type 1 and length 0, both little-endian.
constexpr unsigned char kEofRecord[wj2::kHeaderSize] = {0x01, 0x00, 0x00, 0x00};

int create_new(const char* path, WorksheetFile& file) {
  file.handle = BinaryFile::create(path);
  if (!file.handle.is_open()) {
    SAY("エラー：出力ファイルが作成できません [ %s ]\n", path);
    return -1;
  }
  file.openMode = kOpenNew;
  return kOpenNew;
}

int open_append(const char* path, WorkBuffer& buffer, SheetCursor& cursor, WorksheetFile& file) {
  BinaryFile handle = BinaryFile::open_read_write(path);
  if (!handle.is_open()) {
    SAY("エラー：出力ファイルがオープンできません [ %s ]\n", path);
    return -1;
  }
  // The handle stays local until the sheet has passed, so on failure it closes here and file is
  // left as it was.
  if (read_range(handle, path, buffer, cursor) != 0) return -1;
  file.handle = std::move(handle);
  file.openMode = kOpenAppend;
  return kOpenAppend;
}

// New records replace the last 4 bytes, so they must be the EOF record.
int check_ends_with_eof(BinaryFile& handle, const char* path) {
  int64_t length = handle.length();
  // For a file shorter than 4 bytes the zeros stay, and the comparison below fails on its first
  // byte.
  unsigned char tail[wj2::kHeaderSize] = {};
  if (length >= static_cast<int64_t>(sizeof tail)) {
    if (!handle.seek(length - static_cast<int64_t>(sizeof tail)) || handle.read(tail, sizeof tail) < 0) {
      SAY("エラー：出力ファイルが読み込めません [ %s ]\n", path);
      return -1;
    }
  }
  if (std::memcmp(tail, kEofRecord, sizeof tail) != 0) {
    SAY("エラー：出力ファイルがＥＯＦレコードで終わっていません [ %s ]\n", path);
    return -1;
  }
  return 0;
}

}  // namespace

void ask_write_mode(const char* path, ConversionDefinition& definition) {
  for (;;) {
    SAY("すでに[ %s ]があります  ( [O]..上書  [A]..追記  [ESC]..ｷｬﾝｾﾙ ) : ", path);
    int key = console::read_key();
    SAY("\n");
    if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
    // Stored for every key, Esc included: open_output then finds neither A nor O and reports the
    // cancel. Other keys ask again.
    definition.writeMode = static_cast<char>(key);
    if (key == 'A' || key == 'O' || key == console::kEsc) return;
  }
}

int open_output(const char* path, WorkBuffer& buffer, ConversionDefinition& definition, SheetCursor& cursor,
                WorksheetFile& file) {
  if (!file_exists(path)) return create_new(path, file);
  if (definition.writeMode != 'A' && definition.writeMode != 'O') ask_write_mode(path, definition);
  if (definition.writeMode == 'A') return open_append(path, buffer, cursor, file);
  if (definition.writeMode == 'O') return create_new(path, file);
  SAY("\nキャンセルされました\n");
  return -1;
}

int read_range(BinaryFile& handle, const char* path, WorkBuffer& buffer, SheetCursor& cursor) {
  if (check_ends_with_eof(handle, path) != 0) return -1;
  // A sheet of 1000 bytes gives 996, where the EOF record starts.
  int64_t endPosition = handle.length() - static_cast<int64_t>(wj2::kHeaderSize);
  if (find_range_record(handle, path, buffer, kAppendRecordLimit) < 0) return -1;
  // Relies on find_range_record having left the RANGE data in buffer.
  cursor.column = static_cast<int16_t>(Get16(buffer.data() + wj2::kRangeEndColumn));
  cursor.row = static_cast<int16_t>(Get16(buffer.data() + wj2::kRangeEndRow));
  // Comes last because the steps above move the file position; the next write has to land on the
  // old EOF record.
  if (!handle.seek(endPosition)) {
    SAY("エラー：出力ファイルが読み込めません [ %s ]\n", path);
    return -1;
  }
  return 0;
}
