// The conversion run: input records to the rows of the output sheet.
#pragma once

#include "convert/gaiji_table.h"
#include "definition/conversion_definition.h"
#include "platform/work_buffer.h"

// The files of one conversion, as the command line names them.
struct ConversionPaths {
  const char* parameter;  // read again for the TITLE rows
  const char* input;
  const char* output;
  const char* gaiji = nullptr;  // the gaiji file read, which the run may not write
};

// What the stages before the run made of the parameter file and the gaiji
// file, lent to the run.
struct ConversionSetup {
  const ConversionDefinition& definition;  // as read: the run keeps what it settles in its own state
  const ColumnWidths& columnWidths;
  const GaijiTable& gaijiTable;
  int widestRow;  // the most cells one row can have
  bool strict = false;  // a run that ends with warnings fails, and every file stays as it was
  bool csvSafe = false;  // CSV labels that would start a formula get a leading apostrophe
};

// Converts the input file into the output named by paths.output, in the
// format its name chooses, and completes the output with the extent of its
// data; after a failure the output is abandoned. workBuffer holds the
// records and is lent to the output. Returns 0, or -1 after a printed
// message.
[[nodiscard]] int run_conversion(const ConversionPaths& paths, const ConversionSetup& setup, WorkBuffer& workBuffer);
