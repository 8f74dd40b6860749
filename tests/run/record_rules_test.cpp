/*
 * Checks how a record's bytes and its line on the page decide what becomes of it: converted by the
 * main ruler, converted by an extended layout, or skipped. Each test builds a definition in
 * memory, takes the remaining counts from it, then feeds records one by one. The counts carry over
 * from call to call, so the order of the decisions within a test matters.
 */
#include "run/record_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "support/key_records.h"
#include "support/record_fixture.h"

namespace {

using fixture::key_of;
using fixture::record_of;

// Layout index 0 stands for skipping the record, and a count of -1 for no limit.
LineRule line2(const std::string& key, uint8_t layoutIndex, int32_t count, char headerFlag = 0) {
  LineRule rule;
  rule.key = key_of(key);
  rule.layoutIndex = layoutIndex;
  rule.count = count;
  rule.headerFlag = headerFlag;
  return rule;
}

LineRule line1(int32_t lineNumber, uint8_t layoutIndex, int32_t count) {
  LineRule rule;
  rule.lineNumber = lineNumber;
  rule.layoutIndex = layoutIndex;
  rule.count = count;
  return rule;
}

// The decision of the record loop, by the plan of the definition as it is.
RecordDecision decide(RecordView record, int64_t lineCounter, const ConversionDefinition& definition,
                      RuleCounts& counts) {
  // The plan is made anew for each call, while the counts belong to the caller and keep what
  // earlier calls used up.
  return decide_record(record, lineCounter, definition, plan_rules(definition), counts);
}

}  // namespace

TEST(PageLine, PageLengthAndPageKeysMakeLineOne) {
  ConversionDefinition definition;
  WorkBuffer plain = record_of("XX");
  WorkBuffer header = record_of("HD");
  EXPECT_EQ(page_line(plain, 61, definition), 61);
  definition.pageLength = 60;
  EXPECT_EQ(page_line(plain, 60, definition), 60);
  EXPECT_EQ(page_line(plain, 61, definition), 1);
  definition.pageResetRules.push_back({1, key_of("D")});
  definition.pageResetRules.push_back({0, key_of("HD")});
  EXPECT_EQ(page_line(header, 7, definition), 1);
  EXPECT_EQ(page_line(plain, 7, definition), 7);
}

TEST(DecideRecord, ALine2LayoutConvertsItsCountThenSkips) {
  ConversionDefinition definition;
  definition.line2Rules.push_back(line2("TR", 1, 3, 'H'));
  // Made after the rules are pushed, since it takes its starting counts from them.
  RuleCounts counts(definition);
  WorkBuffer trailer = record_of("TR");
  for (int i = 0; i < 3; ++i) {
    RecordDecision decision = decide(trailer, 1, definition, counts);
    EXPECT_EQ(decision.disposition, RecordDisposition::Extended);
    EXPECT_EQ(decision.layoutIndex, 1);
    EXPECT_TRUE(decision.withHeaders);
  }
  // The fourth TR still matches the rule, but its count went 3, 2, 1, 0. A used-up rule skips the
  // record and does not hand it back to the main ruler.
  EXPECT_EQ(decide(trailer, 1, definition, counts).disposition, RecordDisposition::Skip);
  EXPECT_EQ(counts.line2[0], 0);
  EXPECT_EQ(definition.line2Rules[0].count, 3);  // the definition stays as read
  EXPECT_EQ(decide(record_of("XX"), 1, definition, counts).disposition, RecordDisposition::Convert);
}

TEST(DecideRecord, TheFirstMatchingLine2RuleDecidesAndKeepsLine1Away) {
  ConversionDefinition definition;
  definition.line2Rules.push_back(line2("T", 0, -1));      // skips
  definition.line2Rules.push_back(line2("TR", 2, -1));     // never reached for "TR"
  definition.line1Rules.push_back(line1(4, 3, -1));
  RuleCounts counts(definition);
  EXPECT_EQ(decide(record_of("TR"), 4, definition, counts).disposition, RecordDisposition::Skip);
  RecordDecision line4 = decide(record_of("XX"), 4, definition, counts);
  EXPECT_EQ(line4.disposition, RecordDisposition::Extended);
  EXPECT_EQ(line4.layoutIndex, 3);
  EXPECT_FALSE(line4.withHeaders);
}

TEST(DecideRecord, UnlimitedRulesNeverRunOutAndLine1WithoutLayoutSkips) {
  ConversionDefinition definition;
  definition.line1Rules.push_back(line1(2, 0, -1));
  definition.line1Rules.push_back(line1(5, 1, -1));
  RuleCounts counts(definition);
  // With no LINE2 rules, the line number alone decides. The count must still be -1 after 300 uses,
  // not counted down.
  for (int i = 0; i < 300; ++i) ASSERT_EQ(decide(record_of(""), 5, definition, counts).layoutIndex, 1);
  EXPECT_EQ(counts.line1[1], -1);
  EXPECT_EQ(decide(record_of(""), 2, definition, counts).disposition, RecordDisposition::Skip);
}

// INCLUDE comes first: a record of no INCLUDE key is skipped whatever
// LINE2 or LINE1 would say, without using up their counts; an included one
// is decided by them as always. Any INCLUDE key lets a record in.
TEST(DecideRecord, OnlyIncludedRecordsMeetTheLineRules) {
  ConversionDefinition definition;
  definition.includeRules.push_back({0, key_of("D1"), 5});
  definition.includeRules.push_back({0, key_of("D2"), 6});
  definition.line2Rules.push_back(line2("D2", 1, 1));
  definition.line2Rules.push_back(line2("HD", 2, -1));
  definition.line1Rules.push_back(line1(1, 3, -1));
  RuleCounts counts(definition);
  KeyUse use(definition);
  const RulePlan plan = plan_rules(definition);
  RecordDecision header = decide_record(record_of("HD"), 1, definition, plan, counts, &use);
  EXPECT_EQ(header.disposition, RecordDisposition::Skip);
  EXPECT_EQ(header.rule, nullptr);
  EXPECT_EQ(counts.line1[0], -1);
  EXPECT_EQ(decide_record(record_of("D1"), 2, definition, plan, counts, &use).disposition, RecordDisposition::Convert);
  EXPECT_EQ(decide_record(record_of("D1"), 1, definition, plan, counts, &use).layoutIndex, 3);
  EXPECT_EQ(decide_record(record_of("D2"), 2, definition, plan, counts, &use).layoutIndex, 1);
  // The first D2 used up the count of 1, so the second is skipped although INCLUDE let it in.
  EXPECT_EQ(decide_record(record_of("D2"), 2, definition, plan, counts, &use).disposition, RecordDisposition::Skip);
  EXPECT_TRUE(use.include[0] && use.include[1]);
  EXPECT_FALSE(use.line2[1]);  // the header's key was never compared: INCLUDE skipped it first
}
