// A field layout guessed from records alone: the whole ruler chosen at once
// as the cheapest description of the sample. Each candidate field of each
// kind costs the bits its bytes need under that kind (segment_costs.h) plus
// a fixed cost a field, so the narrowest kind that fits wins, and two
// fields of one kind are two only where their padding says so.
#pragma once

#include <cstddef>
#include <vector>

#include "guess/field_kind.h"
#include "guess/record_sample.h"

struct GuessedField {
  size_t offset = 0;  // the first byte, from 0
  size_t length = 0;
  FieldKind kind = FieldKind::Skip;
  bool date = false;  // a number whose values are days: the format letter D
};

struct GuessedLayout {
  std::vector<GuessedField> fields;  // in record order, tiling the ruler
  double bits = 0;                   // what the description costs
};

// The layout of the sample's records (1 or more, of any lengths up to the
// ruler's width, at most 8191). The ruler covers the longest record. Text
// lines hold only K and N fields (and S).
GuessedLayout guess_layout(const RecordSample& sample, bool textLines = false);
