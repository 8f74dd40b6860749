// Files like the extracts users get from a host, for measuring the layout
// guess on more than clean records of one layout: fixed-length EBCDIC
// records with a record type in front, page headers and trailers (or one
// file header and trailer without a key), a second detail kind of its own
// layout, blank, zero and low-value fillers, dates of a monthly extract
// (the year and month the same in every record), halfwords and fullwords
// with small values; or text lines of ASCII and Shift-JIS. The same seed
// always gives the same file.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "definition/conversion_definition.h"

struct ExtractField {
  size_t offset = 0;
  size_t length = 0;
  char letter = 'E';  // S for a record type, a filler or a constant
  bool date = false;  // its digits are a date
};

// One kind of record the file holds, and how a rule finds it.
struct ExtractKind {
  std::string key;                   // the bytes at offset 0 that name it; empty: found by its place
  bool first = false;                // the file's first record (a file header)
  bool last = false;                 // the file's last record (a file trailer)
  bool ownLayout = false;            // a detail kind: converted with a layout of its own
  std::vector<ExtractField> fields;  // its layout (the main kind's is measured)
};

struct GeneratedExtract {
  RecordFormat format = RecordFormat::Fixed;  // Fixed or Lines
  size_t recordLength = 0;                    // fixed: every record's; lines: the longest line's
  std::vector<ExtractKind> kinds;             // kinds[0] the main detail kind
  std::vector<std::string> records;           // without line ends
  std::vector<size_t> kindOf;                 // each record's index into kinds
  std::string lineEnd = "\n";                 // of text lines
  std::string bytes() const;                  // the file
};

// One extract of a random layout, drawn from rng.
GeneratedExtract generate_extract(std::mt19937_64& rng);
