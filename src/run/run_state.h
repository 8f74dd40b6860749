// What a run makes of its definition as it goes, kept apart from the
// definition, which stays as the parameter file reader made it: the write
// mode WRITE or the user's answer settles, the area LOCATE or an append
// places, the rule counts the records use up, the header values, the
// cursor, the counts and warnings, and the keys that matched.
#pragma once

#include <cstdint>

#include "definition/conversion_definition.h"
#include "run/header_values.h"
#include "run/key_use.h"
#include "run/output_area.h"
#include "run/record_hints.h"
#include "run/record_rules.h"
#include "run/run_warnings.h"

struct RunState {
  char writeMode = 0;  // WRITE (O, A or 0), then the answer to the question
  OutputArea area;     // where the rows start, once the output is open
  RuleCounts counts;
  HeaderValues headers;
  KeyUse keys;
  SheetCursor cursor;
  RunWarnings warnings;
  SampledRecords sample;  // the first records of the main layout, for the hints on their bytes
  int16_t endColumn = 0;  // the existing data's, raised by the TITLE rows
  long recordsRead = 0;
  int rowsWritten = 0;
  int warningLines = 0;  // printed after the counts

  explicit RunState(const ConversionDefinition& definition)
      : writeMode(definition.writeMode),
        area(locate_area(definition)),
        counts(definition),
        headers(definition),
        keys(definition) {}
};
