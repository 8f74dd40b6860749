#include "platform/console_encoding.h"

#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/ascii.h"
#include "platform/console.h"

namespace {

// The locale the C library takes the character set from: the first of
// LC_ALL, LC_CTYPE and LANG that is set and not empty.
std::string_view locale_name() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return value;
  }
  return {};
}

// True when a locale name such as "ja_JP.UTF-8" or "C.utf8" names the UTF-8
// character set, for a locale that is not installed: the name is all there is.
bool name_says_utf8(std::string_view name) {
  size_t dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view codeset = name.substr(dot + 1);
  codeset = codeset.substr(0, codeset.find('@'));
  return equal_ignoring_case(codeset, "UTF-8") || equal_ignoring_case(codeset, "utf8");
}

// True when the user's locale speaks UTF-8, asked of a locale object of its
// own, so that the program's C locale (and with it every byte test of the
// readers) stays as it is.
bool locale_speaks_utf8() {
  locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (user == static_cast<locale_t>(0)) return name_says_utf8(locale_name());
  bool utf8 = std::strcmp(nl_langinfo_l(CODESET, user), "UTF-8") == 0;
  freelocale(user);
  return utf8;
}

// HOSHIZU_CONSOLE, when it names a form; Auto otherwise.
ConsoleChoice environment_choice() {
  const char* value = std::getenv("HOSHIZU_CONSOLE");
  ConsoleChoice choice = ConsoleChoice::Auto;
  if (value && console_choice_named(value, choice)) return choice;
  return ConsoleChoice::Auto;
}

}  // namespace

bool console_choice_named(std::string_view value, ConsoleChoice& choice) {
  if (equal_ignoring_case(value, "utf-8") || equal_ignoring_case(value, "utf8")) {
    choice = ConsoleChoice::Utf8;
    return true;
  }
  if (equal_ignoring_case(value, "cp932")) {
    choice = ConsoleChoice::Cp932;
    return true;
  }
  return false;
}

void choose_console_encoding(ConsoleChoice choice) {
  if (choice == ConsoleChoice::Auto) choice = environment_choice();
  bool utf8 = choice == ConsoleChoice::Utf8 ||
              (choice == ConsoleChoice::Auto && isatty(fileno(console::output())) && locale_speaks_utf8());
  console::set_utf8_texts(utf8);
}
