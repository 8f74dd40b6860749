// The layout guess of a whole file: the records whose shape differs from
// the majority's (headers, trailers, a detail kind of their own) are told
// apart by a leading key or by their place, each with the rule that takes
// them, and the main layout is guessed from the rest.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "definition/conversion_definition.h"
#include "guess/layout_guess.h"
#include "guess/record_sample.h"

// One kind of record apart from the main one, and the rule a user writes for it.
struct KindGuess {
  enum class Place : uint8_t { Key, FirstRecord, LastRecord };
  Place place = Place::Key;  // Key: LINE2; FirstRecord: LINE1=1; LastRecord: no rule, a note
  size_t keyOffset = 0;
  std::string key;         // the bytes the records of the kind hold at keyOffset
  size_t records = 0;      // how many of the sample
  bool ownLayout = false;  // a detail kind: converted with a layout of its own
  GuessedLayout layout;    // that layout
  RecordSample sample;     // the kind's records of the sample, for its own layout
};

struct FileGuess {
  GuessedLayout layout;          // the main kind's
  std::vector<KindGuess> kinds;  // the others, in the order their rules are written
  RecordSample sample;           // the records the main layout was guessed from
};

// Guesses the kinds and layouts of sample's records, which a file of this
// format holds (text lines hold K and N fields only).
FileGuess guess_file_layout(const RecordSample& sample, RecordFormat format);
