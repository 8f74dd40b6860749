#include "run/record_rules.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "convert/field_value.h"
#include "run/record_bytes.h"

namespace {

// Captures one item's value: the record bytes converted into its text. The
// conversion works in a buffer sized for any numeric text; the item keeps
// what its 241-byte text can hold.
int capture(RecordView record, HeaderItem& item, const GaijiTable& gaijiTable, const HostCodePage* codePage) {
  char value[kFieldBufferSize];
  int length = std::clamp<int>(item.dataLength, 0, kMaxFieldLength);
  copy_record_bytes(record, item.dataOffset, length, value);
  FieldText converted = convert_field(item.typeLetter, value, length, item.decimals, gaijiTable, codePage);
  if (converted.length < 0) return -1;
  item.textFlaw = converted.flaw;
  size_t kept = std::min(std::strlen(value), item.text.size() - 1);
  std::memcpy(item.text.data(), value, kept);
  item.text[kept] = '\0';
  return 0;
}

}  // namespace

RulePlan plan_rules(const ConversionDefinition& definition) {
  RulePlan plan;
  plan.pageRules = definition.pageLength > 0 || !definition.pageResetRules.empty();
  plan.headerItems = !definition.head1Items.empty() || !definition.head2Items.empty();
  plan.line1Rules = !definition.line1Rules.empty();
  for (size_t i = 0; i < definition.line2Rules.size(); ++i) {
    const LineRule& rule = definition.line2Rules[i];
    KeyTest test{rule.keyOffset, rule.key, SIZE_MAX, i};
    int length = std::max<int>(rule.key.keyLength, 0);
    if (rule.keyOffset >= 0) test.end = static_cast<size_t>(rule.keyOffset) + static_cast<size_t>(length);
    plan.line2.push_back(test);
  }
  return plan;
}

void mark_line2_keys(RecordView record, const RulePlan& plan, size_t first, KeyUse& use) {
  use.mark(use.line2, plan.line2[first].rule);
  for (size_t i = first + 1; i < plan.line2.size() && use.open > 0; ++i) {
    if (!use.line2[plan.line2[i].rule] && plan.line2[i].matches(record)) use.mark(use.line2, plan.line2[i].rule);
  }
}

int64_t page_line(RecordView record, int64_t lineCounter, const ConversionDefinition& definition, KeyUse* use) {
  if (definition.pageLength > 0 && lineCounter > definition.pageLength) lineCounter = 1;
  const std::vector<PageResetRule>& rules = definition.pageResetRules;
  for (size_t i = 0; i < rules.size(); ++i) {
    if (!key_matches(record, rules[i].keyOffset, rules[i].key)) continue;
    // The first match decides; the later keys are looked at only while unmatched.
    for (size_t j = i; use && j < rules.size() && use->open > 0; ++j) {
      if (!use->newPage[j] && key_matches(record, rules[j].keyOffset, rules[j].key)) use->mark(use->newPage, j);
    }
    return 1;
  }
  return lineCounter;
}

int capture_headers(RecordView record, int64_t lineCounter, ConversionDefinition& definition,
                    const GaijiTable& gaijiTable, const HostCodePage* codePage, KeyUse* use) {
  for (HeaderItem& item : definition.head1Items) {
    if (item.lineNumber == lineCounter && capture(record, item, gaijiTable, codePage) < 0) return -1;
  }
  for (size_t i = 0; i < definition.head2Items.size(); ++i) {
    HeaderItem& item = definition.head2Items[i];
    if (!key_matches(record, item.keyOffset, item.key)) continue;
    if (use) use->mark(use->head2, i);
    if (capture(record, item, gaijiTable, codePage) < 0) return -1;
  }
  return 0;
}
