#include "csv/csv_output.h"

#include <string_view>

#include "platform/ascii.h"
#include "platform/console.h"
#include "worksheet/output_open.h"

namespace {

constexpr std::string_view kExtension = ".csv";

}  // namespace

bool is_csv_path(const char* path) { return ends_with_ignoring_case(path, kExtension); }

int open_csv_output(const char* path, ConversionDefinition& definition, int16_t expectedLastColumn, CsvSheet& sheet) {
  switch (choose_output(path, definition)) {
    case OutputChoice::Create:
      if (sheet.create(path, expectedLastColumn)) return kOpenNew;
      SAY("エラー：出力ファイルが作成できません [ %s ]\n", path);
      break;
    case OutputChoice::Append: SAY("エラー：ＣＳＶファイルには追記できません [ %s ]\n", path); break;
    case OutputChoice::Cancel: break;
  }
  return -1;
}
