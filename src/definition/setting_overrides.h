// Settings a command line gives over those of the parameter file: the ones
// a job changes from run to run (the write mode, the record format and its
// frame, the host code page, the unprocessed-data directory). The command
// line wins.
#pragma once

#include <optional>
#include <string>

#include "definition/conversion_definition.h"

// The values as typed, each present when its option was given.
struct SettingOverrides {
  std::optional<std::string> writeMode;       // --write=O|A, as WRITE=
  std::optional<std::string> recordFormat;    // --recfm=, as RECFM=
  std::optional<std::string> frame;           // --frame=, as FRAME=
  std::optional<std::string> codePage;        // --codepage=, as CODEPAGE=
  std::optional<std::string> unprocessedDir;  // --dir=, as DIR= (the whole value)
};

// Sets the given values over definition, with the keywords' checks; each
// faulty value prints the keyword's message with the option in place of the
// line. Returns 0, or -1 when any value was faulty.
int apply_setting_overrides(const SettingOverrides& overrides, ConversionDefinition& definition);
