// How the console spells the program's own texts: CP932 as always, or UTF-8
// when standard output is a terminal whose locale speaks UTF-8. This is the
// one place the program looks at its environment; no file or pipe changes.
#pragma once

enum class ConsoleChoice { Auto, Utf8, Cp932 };

// Sets the console's form once at start: Auto chooses UTF-8 when the
// console's output is a terminal and the user's locale (LC_ALL, LC_CTYPE,
// LANG) names the UTF-8 character set; the others force their form.
void choose_console_encoding(ConsoleChoice choice);
