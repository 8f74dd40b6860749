/*
 * Prepares a definition's rules for the record loop and tests records against their keys.
 * plan_rules() and RuleCounts are made once; for each record the counter from page_line() is meant
 * for decide_record(), which calls is_included() and mark_line2_keys(). Marking keys after the
 * first match only feeds KeyUse and changes no result.
 */
#include "run/record_rules.h"

#include "run/record_bytes.h"

namespace {

std::vector<int32_t> counts_of(const std::vector<LineRule>& rules) {
  std::vector<int32_t> counts;
  for (const LineRule& rule : rules) counts.push_back(rule.count);
  return counts;
}

}  // namespace

// apply_rule() counts these copies down; each keeps the order of its rule list, since
// decide_record() uses one index for both.
RuleCounts::RuleCounts(const ConversionDefinition& definition)
    : line1(counts_of(definition.line1Rules)), line2(counts_of(definition.line2Rules)) {}

RulePlan plan_rules(const ConversionDefinition& definition) {
  RulePlan plan;
  // When false, page_line() would return every counter unchanged.
  plan.pageRules = definition.pageLength > 0 || !definition.pageResetRules.empty();
  plan.headerItems = !definition.head1Items.empty() || !definition.head2Items.empty();
  plan.line1Rules = !definition.line1Rules.empty();
  for (size_t i = 0; i < definition.line2Rules.size(); ++i) {
    const LineRule& rule = definition.line2Rules[i];
    plan.line2.push_back(KeyTest{rule.keyOffset, rule.key, i});
  }
  for (size_t i = 0; i < definition.includeRules.size(); ++i) {
    const IncludeRule& rule = definition.includeRules[i];
    plan.include.push_back(KeyTest{rule.keyOffset, rule.key, i});
  }
  return plan;
}

// An empty plan.include gives false, so decide_record() checks for that before calling.
bool is_included(RecordView record, const RulePlan& plan, KeyUse* use) {
  for (size_t i = 0; i < plan.include.size(); ++i) {
    if (!plan.include[i].matches(record)) continue;
    // The first match decides; the later keys are looked at only while unmatched.
    for (size_t j = i; use && j < plan.include.size() && use->open > 0; ++j) {
      // j indexes the marks as well as the plan, which holds because plan_rules() adds one test
      // per rule, in order.
      if (!use->include[j] && plan.include[j].matches(record)) use->mark(use->include, j);
    }
    return true;
  }
  return false;
}

void mark_line2_keys(RecordView record, const RulePlan& plan, size_t first, KeyUse& use) {
  use.mark(use.line2, plan.line2[first].rule);
  // Starts after first, as decide_record() has already found that the earlier keys do not match
  // this record.
  for (size_t i = first + 1; i < plan.line2.size() && use.open > 0; ++i) {
    if (!use.line2[plan.line2[i].rule] && plan.line2[i].matches(record)) use.mark(use.line2, plan.line2[i].rule);
  }
}

int64_t page_line(RecordView record, int64_t lineCounter, const ConversionDefinition& definition, KeyUse* use) {
  // With a page length of 60, counter 60 stays and 61 becomes 1; a length of 0 never resets. The
  // caller sees the change only in the return value.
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
