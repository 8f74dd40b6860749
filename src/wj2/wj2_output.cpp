/*
 * Puts a worksheet together through one WorksheetFile, printing a message for a step that fails.
 * The order matters: write_end flushes the buffered records, and only then can write_extent find
 * and change the RANGE through the file's handle, which must still be open, so close_file comes
 * last.
 */
#include "wj2/wj2_output.h"

#include "platform/console.h"
#include "wj2/output_open.h"
#include "wj2/range_rewrite.h"
#include "wj2/records.h"

namespace {

int say_range_rewrite_failed() {
  SAY("\n\nエラー：ＲＡＮＧＥレコードを書き変えができません\n");
  return -1;
}

}  // namespace

int Wj2Output::open(const char* path, char& writeMode, SheetCursor& existingEnd) {
  path_ = path;
  return open_output(path, workBuffer_, writeMode, existingEnd, file_);
}

int Wj2Output::write_leading_records(const ColumnWidths& widths) {
  // An append keeps the leading records of the existing sheet, so the widths have no effect there.
  if (file_.open_mode() != kOpenNew) return 0;
  if (write_bof(file_) != 0) {
    SAY("エラー：ＢＯＦレコードを書き込みできません\n");
    return -1;
  }
  if (write_range(file_) != 0) {
    SAY("エラー：ＲＡＮＧＥレコードを書き込みできません\n");
    return -1;
  }
  if (write_window1(file_) != 0) {
    SAY("エラー：ＷＩＮＤＯＷ１レコードを書き込みできません\n");
    return -1;
  }
  for (int column = 0; column < wj2::kColumns; ++column) {
    uint8_t width = widths[static_cast<size_t>(column)];
    // Zero means no width: widths 5, 0, 12 give records for columns 0 and 2 only.
    if (width != 0 && write_colw(file_, static_cast<int16_t>(column), width) != 0) {
      SAY("エラー：ＣＯＬＵＭＮレコードを書き込みできません\n");
      return -1;
    }
  }
  return 0;
}

int Wj2Output::write_end() {
  if (write_eof(file_) == 0) return 0;
  SAY("\n\nエラー：ＥＯＦレコードを書き込みできません\n");
  return -1;
}

// The file is still open from the run: the RANGE is found and set in it.
int Wj2Output::write_extent(int16_t endColumn, int32_t endRow) {
  // A failed write prints nothing in rewrite_range, so this message is then the only one.
  if (rewrite_range(file_.handle(), path_.c_str(), workBuffer_, endColumn, endRow) != 0)
    return say_range_rewrite_failed();
  return 0;
}

int Wj2Output::close_file() {
  if (file_.close()) return 0;
  SAY("\n\nエラー：出力ファイルを書き込みできません [ %s ]\n", path_.c_str());
  return -1;
}

void Wj2Output::abandon() { file_.abandon(); }
