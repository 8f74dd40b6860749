#include "platform/console_encoding.h"

#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/console.h"

namespace {

// True when stream is a terminal and the user's locale names UTF-8.
bool terminal_speaks_utf8(std::FILE* stream) {
  if (!isatty(fileno(stream))) return false;
  // A locale object of its own, so that the program's C locale (and with it
  // every byte test of the readers) stays as it is.
  locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (user == static_cast<locale_t>(0)) return false;
  bool utf8 = std::strcmp(nl_langinfo_l(CODESET, user), "UTF-8") == 0;
  freelocale(user);
  return utf8;
}

}  // namespace

void choose_console_encoding(ConsoleChoice choice) {
  bool utf8 =
      choice == ConsoleChoice::Utf8 || (choice == ConsoleChoice::Auto && terminal_speaks_utf8(console::output()));
  console::set_utf8_texts(utf8);
}
