#include "cli/long_options.h"

#include <string_view>

#include "platform/ascii.h"

namespace {

// The value after "name=", or false when the argument is not that option.
bool option_value(std::string_view argument, std::string_view name, std::string_view& value) {
  if (argument.substr(0, name.size()) != name || argument.size() <= name.size() || argument[name.size()] != '=')
    return false;
  value = argument.substr(name.size() + 1);
  return true;
}

// "utf-8" or "utf8" and "cp932" in any case; false for any other value.
bool encoding_value(std::string_view value, bool& utf8) {
  utf8 = equal_ignoring_case(value, "utf-8") || equal_ignoring_case(value, "utf8");
  return utf8 || equal_ignoring_case(value, "cp932");
}

// The settings over the parameter file's. Their values are checked as the
// keywords' are, once the conversion starts; only an empty directory is
// refused here.
struct SettingOption {
  std::string_view name;
  std::optional<std::string> SettingOverrides::*value;
};

constexpr SettingOption kSettingOptions[] = {
    {"--write", &SettingOverrides::writeMode},    {"--recfm", &SettingOverrides::recordFormat},
    {"--frame", &SettingOverrides::frame},        {"--codepage", &SettingOverrides::codePage},
    {"--dir", &SettingOverrides::unprocessedDir},
};

bool take_setting(std::string_view argument, SettingOverrides& settings) {
  std::string_view value;
  for (const SettingOption& option : kSettingOptions) {
    if (!option_value(argument, option.name, value)) continue;
    if (value.empty() && option.value == &SettingOverrides::unprocessedDir) return false;
    settings.*option.value = std::string(value);
    return true;
  }
  return false;
}

// Takes one argument that begins with "--"; false when it is no known option.
bool take_option(std::string_view argument, LongOptions& options) {
  std::string_view value;
  bool utf8 = false;
  if (argument == "--help") return options.help = true;
  if (argument == "--version") return options.version = true;
  if (argument == "--utf-8" || argument == "--utf8") return options.utf8Files = true;
  if (argument == "--strict") return options.strict = true;
  if (argument == "--csv-safe") return options.csvSafe = true;
  if (argument == "--guess") return options.guessLayout = true;
  if (argument == "--show") return options.show = true;
  if (option_value(argument, "--console", value)) {
    if (!encoding_value(value, utf8)) return false;
    options.console = utf8 ? ConsoleChoice::Utf8 : ConsoleChoice::Cp932;
    return true;
  }
  if (option_value(argument, "--param-encoding", value)) {
    if (!encoding_value(value, utf8)) return false;
    options.parameterEncoding = utf8 ? ParameterEncoding::Utf8 : ParameterEncoding::Cp932;
    return true;
  }
  if (option_value(argument, "--gaiji", value) && !value.empty()) {
    options.gaijiPath = value;
    return true;
  }
  return take_setting(argument, options.settings);
}

}  // namespace

const char* take_long_options(int argc, char** argv, LongOptions& options, std::vector<char*>& rest) {
  const char* faulty = nullptr;
  rest.assign(argv, argv + (argc > 0 ? 1 : 0));
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    if (optionsEnded || argument.substr(0, 2) != "--") {
      rest.push_back(argv[i]);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (!take_option(argument, options) && !faulty) {
      faulty = argv[i];
    }
  }
  rest.push_back(nullptr);
  return faulty;
}
