/*
 * Lays the values typed on the command line over a definition, sending four of them through the
 * keyword parsers of the parameter file. A faulty value doesn't stop the rest, so one run reports
 * them all.
 */
#include "definition/setting_overrides.h"

#include "definition/input_format.h"
#include "definition/sheet_settings.h"

namespace {

// Parses value as the keyword's parser does; the message names "--option=value".
int apply(const std::optional<std::string>& value, const char* option,
          int (*parse)(const char*, const char*, int, ConversionDefinition&), ConversionDefinition& definition) {
  if (!value) return 0;
  std::string typed = std::string(option) + "=" + *value;
  return parse(value->c_str(), typed.c_str(), 0, definition);
}

}  // namespace

int apply_setting_overrides(const SettingOverrides& overrides, ConversionDefinition& definition) {
  int result = 0;
  if (apply(overrides.writeMode, "--write", parse_write, definition) < 0) result = -1;
  if (apply(overrides.recordFormat, "--recfm", parse_recfm, definition) < 0) result = -1;
  if (apply(overrides.frame, "--frame", parse_frame, definition) < 0) result = -1;
  if (apply(overrides.codePage, "--codepage", parse_codepage, definition) < 0) result = -1;
  // Taken whole, blanks included, where parse_dir would keep only the first word.
  if (overrides.unprocessedDir) definition.unprocessedDir = *overrides.unprocessedDir;
  return result;
}
