/*
 * Compiles a field layout into steps with offsets and cell styles worked out ahead, and caches one
 * plan per layout index.
 */
#include "run/row_plan.h"

#include <algorithm>

#include "convert/field_value.h"
#include "definition/date_fields.h"
#include "platform/work_buffer.h"

RowPlan compile_row_plan(const FieldLayout& layout, const ConversionDefinition& definition) {
  RowPlan plan;
  plan.settings = cell_settings(definition);
  long offset = 0;
  long textFrom = 0;
  for (int i = 0; i < layout.fieldCount; ++i) {
    const FieldSpec& field = layout.fields[static_cast<size_t>(i)];
    bool afterText = i > 0 && field.typeLetter == 'K' && layout.fields[static_cast<size_t>(i - 1)].typeLetter == 'K';
    // Within a run of K fields textFrom stays at the run's start: K lengths 3 and 5 from offset 10
    // give offsets 10 and 13, both with textFrom 10.
    textFrom = afterText ? textFrom : offset;
    FieldStep step;
    step.offset = offset;
    step.textFrom = textFrom;
    step.length = std::clamp<int>(field.length, 0, kMaxFieldLength);
    step.inRecord = offset + step.length <= static_cast<long>(kRecordClearSize);
    step.field = field;
    int dateForm = field.formatLetter == kDateLetter ? date_form(field.typeLetter, field.length) : kFormByValue;
    step.style = cell_style(field.formatLetter, field.decimals, dateForm);
    step.plain = step.inRecord && is_field_type(field.typeLetter) && textFrom == offset && field.pointRight == 0;
    if (field.typeLetter != 'S') plan.steps.push_back(step);
    // Advances by the unclamped length, and for S fields too, so later offsets stay true to the
    // layout.
    offset += field.length;
  }
  return plan;
}

const RowPlan& RowPlans::plan(const ConversionDefinition& definition, int layoutIndex) {
  auto& slot = plans_[static_cast<size_t>(layoutIndex)];
  // Later calls with the same index return this plan without looking at definition.
  if (!slot) slot = std::make_unique<RowPlan>(compile_row_plan(definition.layouts[static_cast<size_t>(layoutIndex)], definition));
  return *slot;
}
