#include "xlsx/xlsx_output.h"

#include <cerrno>
#include <string_view>

#include "platform/ascii.h"
#include "platform/binary_file.h"
#include "platform/console.h"
#include "sheet/output_claim.h"

namespace {

constexpr std::string_view kExtension = ".xlsx";

// The workbook is written to the new file that commit puts in place.
int create_workbook(const char* path, FileReplacement& replacement, XlsxSheet& sheet) {
  if (!replacement.begin()) {
    int error = errno;
    replacement.abandon();
    return say_cannot_create_output(path, error);
  }
  // The library's own failures leave errno as its last call did: only a
  // shortage of memory is named.
  errno = 0;
  if (!sheet.create(replacement, xlsx::kGeneralFormat, path)) {
    int error = errno == ENOMEM ? ENOMEM : 0;
    replacement.abandon();
    return say_cannot_create_output(path, error);
  }
  return kOpenNew;
}

}  // namespace

bool is_xlsx_path(const char* path) { return ends_with_ignoring_case(path, kExtension); }

int XlsxOutput::open(const char* path, char& writeMode, SheetCursor&) {
  path_ = path;
  switch (claim_output(path, writeMode, replacement_, AppendChoice::NotOffered)) {
    case OutputChoice::Create: return create_workbook(path, replacement_, sheet_);
    case OutputChoice::Append: SAY("エラー：ＸＬＳＸファイルには追記できません [ %s ]\n", path); break;
    case OutputChoice::Cancel: break;
  }
  replacement_.abandon();
  return -1;
}

int XlsxOutput::write_leading_records(const ColumnWidths& widths) {
  if (sheet_.set_column_widths(widths)) return 0;
  SAY("エラー：ＣＯＬＵＭＮレコードを書き込みできません\n");
  return -1;
}

void XlsxOutput::abandon() {
  // The sheet frees its workbook before the new file it was created on is given up.
  sheet_.discard();
  replacement_.abandon();
}

int XlsxOutput::write_end() {
  if (sheet_.close()) return 0;
  SAY("\n\nエラー：ＸＬＳＸファイルを書き込みできません [ %s ]\n", path_.c_str());
  return -1;
}
