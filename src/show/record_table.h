// One record as --show prints it: which layout takes it, then a line for
// each header item and each field of that layout: its number, its columns
// in the ruler (from 1), length, type and decimals, format letter, its
// bytes in hexadecimal and the cell it gives, with a mark for a geta mark,
// an unreadable number or a field cut by the record's end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "definition/conversion_definition.h"
#include "run/record_rules.h"
#include "run/run_warnings.h"
#include "show/captured_row.h"

// A record and what became of it.
struct ShownRecord {
  int64_t number = 0;  // from 1
  const unsigned char* bytes = nullptr;
  size_t length = 0;     // the record's own length
  bool varying = false;  // framed: fields past its end give no cell
  RecordDecision decision;
  const CapturedRow* row = nullptr;  // its cells (none for a skipped record)
  const std::vector<NotedCell>* flaws = nullptr;
};

// Prints the record's heading, its header items and fields. unprocessedName
// is the .IGN a skipped record goes to (empty: none).
void say_shown_record(const ShownRecord& record, const ConversionDefinition& definition,
                      const std::string& unprocessedName);
