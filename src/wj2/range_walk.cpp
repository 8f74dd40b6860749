/*
 * Walks the records from the start of a file, header and then data, until the first RANGE record,
 * whose data is left in the buffer for the caller to read or change. Every failure prints its own
 * message and gives -1, so a caller need only test for a negative length.
 */
#include "wj2/range_walk.h"

#include "platform/console.h"
#include "wj2/little_endian.h"
#include "wj2/worksheet_format.h"

namespace {

long report_missing_range() {
  SAY("エラー：ＲＡＮＧＥレコードがありません\n");
  return -1;
}

long report_read_failure(const char* path) {
  SAY("エラー：出力ファイルが読み込めません [ %s ]\n", path);
  return -1;
}

long report_not_a_worksheet(unsigned type, size_t lengthLimit, unsigned length) {
  SAY("エラー：おそらく１－２－３ファイルでありません\n");
  SAY("    Record Type = %d   :   Buffer size = %d   :   Record Length = %d\n", static_cast<int>(type),
      static_cast<int>(lengthLimit), static_cast<int>(length));
  return -1;
}

}  // namespace

long find_range_record(BinaryFile& file, const char* path, WorkBuffer& buffer, size_t lengthLimit) {
  if (!file.seek(0)) return report_read_failure(path);
  for (;;) {
    if (file.at_end()) return report_missing_range();
    unsigned char header[wj2::kHeaderSize];
    long got = file.read(header, sizeof header);
    if (got < 0) return report_read_failure(path);
    if (got < static_cast<long>(sizeof header)) return report_missing_range();
    uint16_t type = Get16(header);
    uint16_t length = Get16(header + 2);
    // Tested before the data is read: length comes from the file and can be as large as 65535,
    // while the buffer is counted on for lengthLimit bytes only.
    if (length > lengthLimit) return report_not_a_worksheet(type, lengthLimit, length);
    got = file.read(buffer.data(), length);
    if (got < 0) return report_read_failure(path);
    if (got < length) return report_missing_range();
    // The data has been read, so the position is already at the next header.
    if (type != wj2::kRange) continue;
    // A RANGE without its end fields cannot give nor take the extent.
    if (length < wj2::kRangeSize) return report_not_a_worksheet(type, lengthLimit, length);
    return length;
  }
}
