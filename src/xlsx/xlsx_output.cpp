#include "xlsx/xlsx_output.h"

#include <string_view>

#include "platform/ascii.h"
#include "platform/binary_file.h"
#include "platform/console.h"
#include "worksheet/output_open.h"

namespace {

constexpr std::string_view kExtension = ".xlsx";

int create_workbook(const char* path, XlsxSheet& sheet) {
  BinaryFile file = BinaryFile::create(path);
  bool created = file.is_open() && file.close();
  if (!created || !sheet.create(path)) {
    SAY("エラー：出力ファイルが作成できません [ %s ]\n", path);
    return -1;
  }
  return kOpenNew;
}

}  // namespace

bool is_xlsx_path(const char* path) { return ends_with_ignoring_case(path, kExtension); }

int XlsxOutput::open(const char* path, ConversionDefinition& definition, SheetCursor&) {
  path_ = path;
  switch (choose_output(path, definition)) {
    case OutputChoice::Create: return create_workbook(path, sheet_);
    case OutputChoice::Append: SAY("エラー：ＸＬＳＸファイルには追記できません [ %s ]\n", path); break;
    case OutputChoice::Cancel: break;
  }
  return -1;
}

int XlsxOutput::write_leading_records(const ColumnWidths& widths) {
  if (sheet_.set_column_widths(widths)) return 0;
  SAY("エラー：ＣＯＬＵＭＮレコードを書き込みできません\n");
  return -1;
}

int XlsxOutput::write_end() {
  if (sheet_.close()) return 0;
  SAY("\n\nエラー：ＸＬＳＸファイルを書き込みできません [ %s ]\n", path_.c_str());
  return -1;
}
