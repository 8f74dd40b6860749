// How the console spells the program's own texts: CP932 as always, or UTF-8
// when standard output is a terminal whose locale speaks UTF-8. Besides the
// locale, HOSHIZU_CONSOLE is the one thing the program reads of its
// environment; no file or pipe changes with either.
#pragma once

#include <string_view>

enum class ConsoleChoice { Auto, Utf8, Cp932 };

// The choice a value names: "utf-8" or "utf8" and "cp932" in any case.
// False for any other value.
bool console_choice_named(std::string_view value, ConsoleChoice& choice);

// Sets the console's form once at start. A choice of Auto (no --console)
// takes HOSHIZU_CONSOLE=utf-8|cp932 from the environment when it is set to
// one of them; left at Auto, UTF-8 is chosen when the console's output is a
// terminal and the user's locale (LC_ALL, LC_CTYPE, LANG) names the UTF-8
// character set, installed or not.
void choose_console_encoding(ConsoleChoice choice);
