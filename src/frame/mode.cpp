/*
 * Picks the mode from the argument count and one letter in either case.
 */
#include "frame/mode.h"

#include "platform/ascii.h"

namespace {

bool second_character_is(const char* argument, char upper) {
  // The first test keeps an empty argument from being read past its end.
  return argument[0] != '\0' && to_upper_ascii(argument[1]) == upper;
}

}  // namespace

Mode choose_mode(int argc, const char* const* argv) {
  int arguments = argc - 1;
  if (arguments == 1 && second_character_is(argv[1], 'P')) return Mode::Template;
  // Must precede the count test, or /D with two more arguments would become a conversion.
  if (arguments >= 1 && second_character_is(argv[1], 'D')) return Mode::RecordDump;
  if (arguments == 3) return Mode::Conversion;
  return Mode::Usage;
}
