#include "run/row_plan.h"

#include <algorithm>

#include "platform/work_buffer.h"
#include "wj2/record_encoding.h"

namespace {

FieldStepKind kind_of(char typeLetter) {
  switch (typeLetter) {
    case 'S': return FieldStepKind::Skip;
    case 'E': return FieldStepKind::Ebcdic;
    case 'J': return FieldStepKind::Jef;
    case 'K': return FieldStepKind::Jis8;
    case 'N': return FieldStepKind::JisNumber;
    case 'Z': return FieldStepKind::Zoned;
    case 'P': return FieldStepKind::Packed;
    default: return FieldStepKind::Other;
  }
}

// The most bytes of the step's WJ2 record when it is encoded in place; the
// plain path (Other) writes through the sink.
size_t most_record(const FieldStep& step) {
  switch (step.kind) {
    case FieldStepKind::Ebcdic:
    case FieldStepKind::Jef:
    case FieldStepKind::Jis8: return wj2::most_label_record(static_cast<size_t>(step.length));
    case FieldStepKind::JisNumber:
    case FieldStepKind::Zoned:
    case FieldStepKind::Packed: return wj2::kMostNumberRecord;
    case FieldStepKind::Skip:
    case FieldStepKind::Other: break;
  }
  return 0;
}

}  // namespace

RowPlan compile_row_plan(const FieldLayout& layout, const ConversionDefinition& definition) {
  RowPlan plan;
  plan.settings = cell_settings(definition);
  long offset = 0;
  for (int i = 0; i < layout.fieldCount; ++i) {
    const FieldSpec& field = layout.fields[static_cast<size_t>(i)];
    FieldStep step;
    step.kind = kind_of(field.typeLetter);
    step.offset = offset;
    step.length = std::clamp<int>(field.length, 0, kMaxFieldLength);
    step.inRecord = offset + step.length <= static_cast<long>(kRecordClearSize);
    step.field = field;
    plan.steps.push_back(step);
    plan.mostRecordBytes += most_record(step);
    offset += field.length;
  }
  return plan;
}

const RowPlan& RowPlans::plan(const ConversionDefinition& definition, int layoutIndex) {
  auto& slot = plans_[static_cast<size_t>(layoutIndex)];
  if (!slot) slot = std::make_unique<RowPlan>(compile_row_plan(definition.layouts[static_cast<size_t>(layoutIndex)], definition));
  return *slot;
}

WorksheetFile* RowPlans::worksheet(CellSink& sink) {
  if (!sinkKnown_) {
    worksheet_ = dynamic_cast<WorksheetFile*>(&sink);
    sinkKnown_ = true;
  }
  return worksheet_;
}
