// The state the program owns for the whole run and lends to the stages.
#pragma once

#include <string>

#include "convert/gaiji_table.h"
#include "definition/conversion_definition.h"
#include "definition/setting_overrides.h"
#include "platform/work_buffer.h"

struct ProgramState {
  ConversionDefinition definition;
  ColumnWidths columnWidths{};
  WorkBuffer workBuffer{};
  int widestRow = 0;  // the most cells one row can have, once the definition is read
  GaijiTable gaijiTable;
  std::string gaijiPath;  // named on the command line, else the file beside the program once it is looked for
  bool strict = false;    // --strict: a run with warnings fails
  bool csvSafe = false;   // --csv-safe: CSV labels that would start a formula get an apostrophe
  SettingOverrides settings;  // given on the command line, over the parameter file's
};
