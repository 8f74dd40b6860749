#include "wj2/output_open.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "sheet/output_claim.h"
#include "wj2/little_endian.h"
#include "wj2/range_walk.h"
#include "wj2/worksheet_format.h"
#include "wj2/worksheet_reader.h"

namespace {

constexpr unsigned char kEofRecord[wj2::kHeaderSize] = {0x01, 0x00, 0x00, 0x00};

int create_new(const char* path, WorksheetFile& file) {
  if (!file.replacement().begin()) return say_cannot_create_output(path, errno);
  file.start_writing(file.replacement().open_writer(), kOpenNew);
  return kOpenNew;
}

// The new file starts as a copy of the old one, whose EOF the cells then
// replace; the old file is only read.
int open_append(const char* path, WorkBuffer& buffer, SheetCursor& cursor, WorksheetFile& file) {
  BinaryFile old = file.replacement().open_target();
  if (!old.is_open()) return say_cannot_open_output(path, errno);
  if (read_range(old, path, buffer, cursor) != 0) return -1;
  int64_t length = old.length();
  if (!file.replacement().begin() || !file.replacement().copy_from(old, length)) {
    int error = errno;
    file.replacement().abandon();
    return say_cannot_create_output(path, error);
  }
  BinaryFile writer = file.replacement().open_writer();
  if (!writer.seek(length - static_cast<int64_t>(wj2::kHeaderSize))) {
    int error = errno;
    static_cast<void>(writer.close());
    file.abandon();
    return say_cannot_create_output(path, error);
  }
  file.start_writing(std::move(writer), kOpenAppend);
  return kOpenAppend;
}

// New records replace the last 4 bytes, so they must be the EOF record.
int check_ends_with_eof(BinaryFile& handle, const char* path) {
  int64_t length = handle.length();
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

// The last row and column that hold a cell (-1: none), as the walk of the
// record chain finds them.
struct CellExtent {
  int lastRow = -1;
  int lastColumn = -1;
};

// The record headers of the whole file, read in blocks: true when the
// records follow one another without a gap up to the EOF record of the
// last 4 bytes, and no record runs past it; cells gives where its cells
// reach. A file cut inside a record can end in 4 bytes that look like an
// EOF record (01 00 00 00 is also column 1, row 0 of a cell), and appending
// over them would damage the cut record.
bool records_reach_the_eof(BinaryFile& handle, int64_t length, bool& readFailed, CellExtent& cells) {
  constexpr size_t kBlock = 1 << 16;
  constexpr int64_t kCellHead = static_cast<int64_t>(wj2::kHeaderSize + wj2::kCellRow + 2);
  std::vector<unsigned char> block(kBlock);
  int64_t blockStart = 0;
  size_t blockFill = 0;
  const int64_t eofAt = length - static_cast<int64_t>(wj2::kHeaderSize);
  int64_t at = 0;
  while (at < eofAt) {
    // A cell's column and row come with its header.
    if (at + kCellHead > blockStart + static_cast<int64_t>(blockFill)) {
      blockStart = at;
      long got = handle.seek(at) ? handle.read(block.data(), kBlock) : -1;
      if (got < 0) {
        readFailed = true;
        return false;
      }
      blockFill = static_cast<size_t>(got);
      if (blockFill < wj2::kHeaderSize) return false;
    }
    const unsigned char* header = block.data() + (at - blockStart);
    uint16_t type = Get16(header);
    if (type == wj2::kEof) return false;  // an EOF before the end
    uint16_t dataLength = Get16(header + 2);
    bool headInBlock = at + kCellHead <= blockStart + static_cast<int64_t>(blockFill);
    if (is_cell_record(type) && dataLength >= wj2::kCellRow + 2 && headInBlock) {
      const unsigned char* data = header + wj2::kHeaderSize;
      cells.lastColumn = std::max<int>(cells.lastColumn, Get16(data + wj2::kCellColumn));
      cells.lastRow = std::max<int>(cells.lastRow, Get16(data + wj2::kCellRow));
    }
    at += static_cast<int64_t>(wj2::kHeaderSize) + dataLength;
  }
  return at == eofAt;
}

// After the RANGE walk, which reports what a damaged start of the file
// lacks: the whole chain of records must reach the final EOF record.
int check_record_chain(BinaryFile& handle, const char* path, CellExtent& cells) {
  bool readFailed = false;
  if (records_reach_the_eof(handle, handle.length(), readFailed, cells)) return 0;
  if (readFailed) {
    SAY("エラー：出力ファイルが読み込めません [ %s ]\n", path);
  } else {
    SAY("エラー：出力ファイルがＥＯＦレコードで終わっていません [ %s ]\n", path);
  }
  return -1;
}

// New rows go below the RANGE's end row (or beside its end column): a cell
// beyond them would be written over. An end row of FFFF (no row, as a run
// that wrote none leaves it) is row -1: the sheet must then hold no cell.
int check_cells_inside_range(const SheetCursor& end, const CellExtent& cells, const char* path) {
  if (cells.lastRow <= end.row && cells.lastColumn <= end.column) return 0;
  std::string rangeEnd = end.row < 0 || end.column < 0
                             ? std::string("-")
                             : cell_address(static_cast<uint16_t>(end.column), static_cast<uint16_t>(end.row));
  std::string cell = cell_address(static_cast<uint16_t>(std::max(cells.lastColumn, 0)),
                                  static_cast<uint16_t>(std::max(cells.lastRow, 0)));
  SAY("エラー：出力ファイルのセル %s がＲＡＮＧＥの終わり %s の外にあります [ %s ]\n", cell.c_str(), rangeEnd.c_str(),
      path);
  return -1;
}

}  // namespace

int open_output(const char* path, WorkBuffer& buffer, char& writeMode, SheetCursor& cursor, WorksheetFile& file) {
  int opened = -1;
  switch (claim_output(path, writeMode, file.replacement())) {
    case OutputChoice::Create: opened = create_new(path, file); break;
    case OutputChoice::Append: opened = open_append(path, buffer, cursor, file); break;
    case OutputChoice::Cancel: break;
  }
  if (opened < 0) file.replacement().abandon();
  return opened;
}

int read_range(BinaryFile& handle, const char* path, WorkBuffer& buffer, SheetCursor& cursor) {
  if (check_ends_with_eof(handle, path) != 0) return -1;
  int64_t endPosition = handle.length() - static_cast<int64_t>(wj2::kHeaderSize);
  if (find_range_record(handle, path, buffer, kAppendRecordLimit) < 0) return -1;
  SheetCursor end;
  end.column = static_cast<int16_t>(Get16(buffer.data() + wj2::kRangeEndColumn));
  end.row = static_cast<int16_t>(Get16(buffer.data() + wj2::kRangeEndRow));
  CellExtent cells;
  if (check_record_chain(handle, path, cells) != 0) return -1;
  if (check_cells_inside_range(end, cells, path) != 0) return -1;
  cursor = end;
  if (!handle.seek(endPosition)) {
    SAY("エラー：出力ファイルが読み込めません [ %s ]\n", path);
    return -1;
  }
  return 0;
}
