#include "cpy2par/ruler_check.h"

#include <cstdio>

#include "definition/field_line.h"
#include "platform/console.h"

std::string decimals_setting(int decimals, int pointRight, bool pastDigits) {
  if (pointRight > 0) return "-" + std::to_string(pointRight);
  if (decimals <= 0) return "";
  return (pastDigits ? "+" : "") + std::to_string(decimals);
}

std::string ruler_piece(char letter, long length, const std::string& setting) {
  std::string piece(1, letter);
  if (letter != 'S' && static_cast<long>(setting.size()) < length) piece += setting;
  if (length > static_cast<long>(piece.size())) piece.append(static_cast<size_t>(length) - piece.size(), ' ');
  return piece;
}

namespace {

// Where the parser's message about a refused field goes: it is not for the
// user here, and standard output may be the parameter file being written.
std::FILE* quiet_stream() {
  static std::FILE* quiet = [] {
    std::FILE* stream = std::fopen("/dev/null", "w");
    return stream ? stream : std::tmpfile();
  }();
  return quiet;
}

}  // namespace

bool ruler_accepts(char letter, long length, const std::string& setting) {
  // One digit, and room for it and a sign in the field's columns.
  size_t digits = setting.empty() ? 0 : setting.size() - (setting[0] == '+' || setting[0] == '-');
  if (digits > 1 || (!setting.empty() && static_cast<long>(setting.size()) >= length)) return false;
  std::FILE* quiet = quiet_stream();
  if (!quiet) return false;
  FieldLayout layout;
  std::FILE* before = console::output();
  console::set_output(quiet);
  int result = scan_field_line(ruler_piece(letter, length, setting).c_str(), "", 0, layout);
  console::set_output(before == stdout ? nullptr : before);
  return result == 0;
}
