#include "cpy2par/ruler_check.h"

#include <cstdio>

#include "definition/field_line.h"
#include "platform/console.h"

std::string ruler_piece(char letter, long length, int decimals) {
  std::string piece(1, letter);
  if (letter != 'S' && decimals > 0 && length >= 2) piece += static_cast<char>('0' + decimals);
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

bool ruler_accepts(char letter, long length, int decimals) {
  if (decimals > 9 || (decimals > 0 && length < 2)) return false;
  std::FILE* quiet = quiet_stream();
  if (!quiet) return false;
  FieldLayout layout;
  std::FILE* before = console::output();
  console::set_output(quiet);
  int result = scan_field_line(ruler_piece(letter, length, decimals).c_str(), "", 0, layout);
  console::set_output(before == stdout ? nullptr : before);
  return result == 0;
}
