// The rules of the conversion definition applied to one input record, in
// the run's fixed order: PAGE and NEW PAGE reset the line counter, HEAD1
// and HEAD2 capture header values (header_values.h), INCLUDE skips a
// record that matches none of its keys, then LINE2 or LINE1 decide whether
// the record is converted with the main layout, with a layout of its own,
// or skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "definition/conversion_definition.h"
#include "run/key_use.h"
#include "run/record_bytes.h"

// PAGE, then NEW PAGE: the line counter of the record in hand, which is
// line 1 when a page length ran out or a page-reset key matches. The keys
// that match are marked in use, when given.
int64_t page_line(RecordView record, int64_t lineCounter, const ConversionDefinition& definition,
                  KeyUse* use = nullptr);

enum class RecordDisposition { Convert, Skip, Extended };

// What becomes of one record: Convert writes it with the main layout and
// the header cells, Extended with layoutIndex and withHeaders, Skip not;
// rule is the LINE1 or LINE2 rule that decided (none for Convert, and for
// a record skipped because it matches no INCLUDE key).
struct RecordDecision {
  RecordDisposition disposition = RecordDisposition::Convert;
  uint8_t layoutIndex = 0;
  bool withHeaders = true;
  const LineRule* rule = nullptr;
};

// A LINE2 key for the record loop: the rule's key and where it lies.
struct KeyTest {
  int16_t offset = 0;
  KeyString key;
  size_t rule = 0;  // the rule's place in its list

  bool matches(RecordView record) const { return key_matches(record, offset, key); }
};

// The rules of a definition made into a small plan once, before the
// record loop: a record meets only the tests that can change something, and
// with nothing but LINE2 keys it is one compare of each key.
struct RulePlan {
  bool pageRules = false;      // PAGE or NEW PAGE: the line counter can start again
  bool headerItems = false;    // HEAD1 or HEAD2: a record can give a header value
  bool line1Rules = false;     // LINE1: a line number can decide
  std::vector<KeyTest> line2;  // the LINE2 keys in definition order
  std::vector<KeyTest> include;  // the INCLUDE keys in definition order; none: every record
};

RulePlan plan_rules(const ConversionDefinition& definition);

// The records the LINE1 and LINE2 rules may still convert, counted down by
// the run from the rules' counts (-1: no limit), by the rule's place in its
// list; the definition's rules keep their counts as written.
struct RuleCounts {
  std::vector<int32_t> line1;
  std::vector<int32_t> line2;

  RuleCounts() = default;
  explicit RuleCounts(const ConversionDefinition& definition);
};

// The decision of a matching rule; converting uses up one of its count.
inline RecordDecision apply_rule(const LineRule& rule, int32_t& count) {
  if (rule.layoutIndex == 0 || count == 0) return {RecordDisposition::Skip, 0, false, &rule};
  if (count > 0) --count;
  return {RecordDisposition::Extended, rule.layoutIndex, rule.headerFlag != 0, &rule};
}

// Marks the LINE2 key at plan.line2[first], which matched the record, and
// every later one not marked yet that matches it too.
void mark_line2_keys(RecordView record, const RulePlan& plan, size_t first, KeyUse& use);

// True when the record matches an INCLUDE key of the plan (there is one at
// least); the keys that match are marked in use, when given.
bool is_included(RecordView record, const RulePlan& plan, KeyUse* use);

// A record that matches no INCLUDE key (when there are any) is skipped;
// else the first LINE2 rule whose key matches, else the first LINE1 rule of
// this line, decides; a rule that converts the record uses up one of its
// count in counts. plan is plan_rules of the same definition. The INCLUDE
// and LINE2 keys that match are marked in use, when given.
inline RecordDecision decide_record(RecordView record, int64_t lineCounter, const ConversionDefinition& definition,
                                    const RulePlan& plan, RuleCounts& counts, KeyUse* use = nullptr) {
  if (!plan.include.empty() && !is_included(record, plan, use)) return {RecordDisposition::Skip, 0, false, nullptr};
  for (size_t i = 0; i < plan.line2.size(); ++i) {
    const KeyTest& test = plan.line2[i];
    if (!test.matches(record)) continue;
    if (use && use->open > 0) mark_line2_keys(record, plan, i, *use);
    return apply_rule(definition.line2Rules[test.rule], counts.line2[test.rule]);
  }
  if (!plan.line1Rules) return {};
  const std::vector<LineRule>& rules = definition.line1Rules;
  for (size_t i = 0; i < rules.size(); ++i) {
    if (rules[i].lineNumber == lineCounter) return apply_rule(rules[i], counts.line1[i]);
  }
  return {};
}
