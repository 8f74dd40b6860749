#include "cli/mode.h"

#include <cstring>

#include "platform/ascii.h"

namespace {

// The option /X (any first character, X in any case): exactly two characters,
// so that a file name like ADDR.PAR or ./d.par is never taken for one.
bool is_option(const char* argument, char upper) {
  return std::strlen(argument) == 2 && to_upper_ascii(argument[1]) == upper;
}

}  // namespace

Mode choose_mode(int argc, const char* const* argv) {
  int arguments = argc - 1;
  if (arguments == 1 && is_option(argv[1], 'P')) return Mode::Template;
  if (arguments >= 1 && is_option(argv[1], 'D')) return Mode::RecordDump;
  if (arguments == 3) return Mode::Conversion;
  return Mode::Usage;
}
