// A field layout compiled once for the run: one step a field, with what its
// cell needs worked out ahead (how its bytes convert, where they lie in the
// record, the ZERO/SPACE/DECIMAL settings), so that writing a row is a walk
// over the steps without deciding anything twice.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "definition/conversion_definition.h"
#include "sheet/cell_decision.h"
#include "wj2/worksheet_file.h"

enum class FieldStepKind : uint8_t {
  Skip,       // S: takes its bytes, writes nothing, takes no column
  Ebcdic,     // E: EBCDIC text
  Jef,        // J: JEF kanji
  Jis8,       // K: JIS8 or Shift-JIS text as it is
  JisNumber,  // N: a number written in JIS digits
  Zoned,      // Z
  Packed,     // P
  Other,      // a letter outside these: the plain path reports it
};

struct FieldStep {
  FieldStepKind kind = FieldStepKind::Skip;
  long offset = 0;        // the field's first byte in the record
  int length = 0;         // bytes converted: the field's length, at most kMaxFieldLength
  bool inRecord = false;  // every byte lies in the record buffer's readable area: read in place
  FieldSpec field;        // the field as the layout gives it
};

struct RowPlan {
  std::vector<FieldStep> steps;  // the layout's fields in order, S included
  CellSettings settings;
  size_t mostRecordBytes = 0;    // the WJ2 cell records of the steps take at most this
};

// The plan of one layout under the definition's cell settings.
RowPlan compile_row_plan(const FieldLayout& layout, const ConversionDefinition& definition);

// The plans of a run's layouts, each compiled when it is first used. The
// definition's layouts and settings must not change while plans are kept.
class RowPlans {
 public:
  const RowPlan& plan(const ConversionDefinition& definition, int layoutIndex);
  // The sink as a WJ2 worksheet, whose rows are encoded in place; nullptr
  // for any other sink. Asked once.
  WorksheetFile* worksheet(CellSink& sink);

 private:
  std::array<std::unique_ptr<RowPlan>, kMaxLayouts> plans_;
  WorksheetFile* worksheet_ = nullptr;
  bool sinkKnown_ = false;
};
