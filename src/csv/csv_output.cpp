#include "csv/csv_output.h"

#include <cerrno>
#include <string_view>

#include "platform/ascii.h"
#include "platform/console.h"
#include "platform/path.h"
#include "platform/standard_stream.h"
#include "sheet/output_claim.h"

namespace {

constexpr std::string_view kExtension = ".csv";

}  // namespace

bool is_csv_path(const char* path) { return names_standard_stream(path) || ends_with_ignoring_case(path, kExtension); }

int CsvOutput::open(const char* path, char& writeMode, SheetCursor&) {
  path_ = path;
  toStandardOutput_ = names_standard_stream(path);
  if (toStandardOutput_) {
    if (sheet_.create_stream(standard_output())) return kOpenNew;
    SAY("エラー：ＣＳＶを標準出力に書き込みできません\n");
    return -1;
  }
  switch (claim_output(path, writeMode, replacement_, AppendChoice::NotOffered)) {
    case OutputChoice::Create:
      // The lines go to the new file that commit puts in place.
      if (replacement_.begin() && sheet_.create(replacement_.open_writer(), replacement_.directory_path()))
        return kOpenNew;
      say_cannot_create_output(path, errno);
      break;
    case OutputChoice::Append: SAY("エラー：ＣＳＶファイルには追記できません [ %s ]\n", path); break;
    case OutputChoice::Cancel: break;
  }
  replacement_.abandon();
  return -1;
}

int CsvOutput::write_end() {
  // A cell refused earlier makes close fail too, not only a failed write.
  if (sheet_.close()) return 0;
  if (toStandardOutput_) {
    SAY("\n\nエラー：ＣＳＶを標準出力に書き込みできません\n");
  } else {
    SAY("\n\nエラー：ＣＳＶファイルを書き込みできません [ %s ]\n", path_.c_str());
  }
  return -1;
}

void CsvOutput::abandon() {
  if (sheet_.is_open()) static_cast<void>(sheet_.close());
  replacement_.abandon();
}
