// hoshizu --show: records seen through the ruler. The input is read as a
// conversion reads it (its RECFM, its CODEPAGE, its rules from the first
// record on) and each record asked for is printed with the cells it gives
// (record_table.h); nothing is converted and no file is written. The rest
// of the input is read through as well: a record cut short or a descriptor
// that cannot be right fails the show as it fails a conversion, and the
// hints a conversion gives follow the records.
#pragma once

#include <cstdint>

#include "convert/gaiji_table.h"
#include "definition/conversion_definition.h"
#include "platform/work_buffer.h"

struct ShowRequest {
  const char* input;
  int64_t first = 1;           // the first record shown, from 1
  int64_t count = 3;           // how many are shown
  const char* parameter = "";  // the parameter file's path, as its hints name it
  bool strict = false;         // --strict: a hint fails the show as it fails a conversion
};

// Takes the arguments after the parameter file: INPUT [FIRST [COUNT]], the
// numbers whole and 1 or more. False after the message of a faulty one.
bool take_show_arguments(int count, char** arguments, ShowRequest& request);

// Shows the records asked for of the definition's input (the definition
// read and checked as for a conversion), then the hints. buffer holds each
// record. Returns 0, or -1 after a message: no input, an input that ends
// before the first record asked for, a fault of its framing, a value that
// cannot be converted, a hint under --strict.
int show_records(const ShowRequest& request, ConversionDefinition& definition, const GaijiTable& gaijiTable,
                 WorkBuffer& buffer);
