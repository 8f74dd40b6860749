// A field layout compiled once for the run: one step a field, with what its
// cell needs worked out ahead (where its bytes lie in the record, the
// ZERO/SPACE/DECIMAL settings), so that writing a row is a walk over the
// steps without deciding anything twice.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "definition/conversion_definition.h"
#include "sheet/cell_decision.h"

struct FieldStep {
  long offset = 0;        // the field's first byte in the record
  int length = 0;         // bytes converted: the field's length, at most kMaxFieldLength
  bool inRecord = false;  // every byte lies in the record buffer's readable area: read in place
  // K text right after K text: where the run of such fields starts, from
  // which the bytes before offset tell whether it starts inside a
  // double-byte character; offset for every other field.
  long textFrom = 0;
  FieldSpec field;        // the field as the layout gives it
  CellStyle style;        // what its cells take from its format letter, decimals and date form
  // A field of a type read as it stands (no K text after K text, no point
  // right of its digits) whose bytes lie in the record buffer: read in
  // place from a whole record with its reader, and nothing else to decide.
  bool plain = false;
};

struct RowPlan {
  std::vector<FieldStep> steps;  // the layout's fields in order but its S fields, which give no cell
  CellSettings settings;
};

// The plan of one layout under the definition's cell settings.
RowPlan compile_row_plan(const FieldLayout& layout, const ConversionDefinition& definition);

// The plans of a run's layouts, each compiled when it is first used. The
// definition's layouts and settings must not change while plans are kept.
class RowPlans {
 public:
  const RowPlan& plan(const ConversionDefinition& definition, int layoutIndex);

 private:
  std::array<std::unique_ptr<RowPlan>, kMaxLayouts> plans_;
};
