#include "xlsx/xlsx_output.h"

#include <cstring>

#include "platform/binary_file.h"
#include "platform/console.h"
#include "worksheet/output_open.h"

namespace {

constexpr char kExtension[] = ".xlsx";

char lower(char letter) { return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter; }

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

bool is_xlsx_path(const char* path) {
  size_t length = std::strlen(path);
  size_t extension = sizeof kExtension - 1;
  if (length < extension) return false;
  for (size_t i = 0; i < extension; ++i)
    if (lower(path[length - extension + i]) != kExtension[i]) return false;
  return true;
}

int open_xlsx_output(const char* path, ConversionDefinition& definition, XlsxSheet& sheet) {
  if (!file_exists(path)) return create_workbook(path, sheet);
  if (definition.writeMode != 'A' && definition.writeMode != 'O') ask_write_mode(path, definition);
  if (definition.writeMode == 'A') {
    SAY("エラー：ＸＬＳＸファイルには追記できません [ %s ]\n", path);
    return -1;
  }
  if (definition.writeMode == 'O') return create_workbook(path, sheet);
  SAY("\nキャンセルされました\n");
  return -1;
}
