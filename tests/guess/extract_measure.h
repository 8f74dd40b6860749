// How well the layout guess does on generated extracts (extract_generator.h):
// it is run as the record dump runs it, on the records a dump reads, and
// compared with what the file was made with.
#pragma once

#include <map>

#include "guess/extract_generator.h"

struct ShareCount {
  int found = 0, total = 0;
  void add(bool hit) { found += hit, ++total; }
  void add(const ShareCount& other) { found += other.found, total += other.total; }
  double percent() const { return total ? 100.0 * found / total : 100.0; }
};

struct ExtractTally {
  ShareCount shapes;  // record length and RECFM, from the file's bytes alone
  // Field starts after the first: each start the file has counts, and so
  // does each start the guess has that the file has not (a miss either way).
  ShareCount starts;
  ShareCount types;  // fields whose start and letter were both found
  std::map<char, ShareCount> typesByLetter;
  ShareCount rules;        // kinds of record apart from the main one taken by exactly their rule
  int rulesOnDetails = 0;  // rules that take a record of the main kind
  ShareCount dates;        // date fields given the format letter D
  void add(const ExtractTally& other);
};

// The figures of one file.
ExtractTally measure_extract(const GeneratedExtract& file);
