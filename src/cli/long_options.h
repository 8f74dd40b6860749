// The long options of the Linux command line. They are taken out of the
// arguments before the mode is chosen, wherever they stand; "--" ends them,
// and every argument after it is an argument of the mode.
#pragma once

#include <string>
#include <vector>

#include "definition/parameter_encoding.h"
#include "definition/setting_overrides.h"
#include "platform/console_encoding.h"

struct LongOptions {
  bool help = false;                                                // --help
  bool version = false;                                             // --version
  ConsoleChoice console = ConsoleChoice::Auto;                      // --console=utf-8|cp932
  ParameterEncoding parameterEncoding = ParameterEncoding::Detect;  // --param-encoding=utf-8|cp932
  bool utf8Files = false;                                           // --utf-8: the template and the skeleton in UTF-8
  std::string gaijiPath;                                            // --gaiji=FILE; empty: the file beside the program
  bool strict = false;                                              // --strict: a run with warnings fails
  bool csvSafe = false;  // --csv-safe: CSV labels that would start a formula get an apostrophe
  bool guessLayout = false;                                         // --guess: /D guesses the ruler
  bool show = false;                                                // --show: records shown through the ruler
  SettingOverrides settings;  // --write=, --recfm=, --codepage=, --dir=: over the parameter file's
};

// Splits argv into the options and the rest (argv[0] first, then a null
// pointer after the last, as argv). Returns the first argument that is no
// known option or has a value the option does not take, or nullptr.
const char* take_long_options(int argc, char** argv, LongOptions& options, std::vector<char*>& rest);
