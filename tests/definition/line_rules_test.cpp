/*
 * Checks how the values of LINE1, LINE2, NEW PAGE and INCLUDE become rules in a conversion
 * definition. One RuleCase describes a row for all four suites: its value goes to the parser
 * through outcome_of, and an empty message means the row must be accepted. An accepted value has
 * to add exactly one rule to its list and a refused one none, and only then are the fields of the
 * rule compared. The last test makes several calls on one definition to check the order of the
 * rules.
 */
#include "definition/line_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "definition/parser_outcome.h"

namespace {

// The defaults describe a rule with nothing optional given: offset 0, count -1 for no count, and
// flag 0 for no H. Rows for NEW PAGE and INCLUDE stop after the key, as their tests do not look at
// the last two members.
struct RuleCase {
  std::string value;
  std::string message;  // empty when accepted
  int lineOrKeyOffset = 0;
  std::string key;      // LINE2 and NEW PAGE
  int count = -1;
  char headerFlag = 0;
};

// GoogleTest prints a parameter through this operator when a case fails, so the report shows the
// value as written in the definition instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const RuleCase& c) { return out << c.value; }

RuleCase refused(const std::string& value, const std::string& message) {
  RuleCase c;
  c.value = value;
  c.message = message;
  return c;
}

// Takes keyLength bytes rather than stopping at a zero byte, so a key is compared by its exact
// length and content, and binary keys such as F1 F2 work like text.
std::string key_of(const KeyString& key) {
  return std::string(reinterpret_cast<const char*>(key.key.data()), static_cast<size_t>(key.keyLength));
}

// One empty class per keyword, because GoogleTest binds a table of values to a suite by its class;
// with a shared class each test would also run on the values of the others.
class Line1 : public testing::TestWithParam<RuleCase> {};
class Line2 : public testing::TestWithParam<RuleCase> {};
class NewPage : public testing::TestWithParam<RuleCase> {};

const std::string kLine1Number = "LINE1の行番号に誤りがあります\n";
const std::string kLine1Count = "LINE1の拡張機能 [処理回数] の指定に誤りがあります\n";
const std::string kLine1Flag = "LINE1の拡張機能 [H] の指定に誤りがあります\n";

}  // namespace

TEST_P(Line1, AcceptsOrReportsTheValue) {
  const RuleCase& c = GetParam();
  ConversionDefinition definition;
  ParserOutcome outcome = outcome_of([&] { return parse_line1(c.value.c_str(), "p.par", 12, definition); });
  EXPECT_EQ(outcome.message, line12(c.message));
  EXPECT_EQ(outcome.result, c.message.empty() ? 0 : -1);
  // ASSERT, not EXPECT: the code below reads element 0, which does not exist when the parser added
  // no rule.
  ASSERT_EQ(definition.line1Rules.size(), c.message.empty() ? 1u : 0u);
  if (!c.message.empty()) return;
  const LineRule& rule = definition.line1Rules[0];
  EXPECT_EQ(rule.lineNumber, c.lineOrKeyOffset);
  EXPECT_EQ(rule.count, c.count);
  EXPECT_EQ(rule.headerFlag, c.headerFlag);
  EXPECT_EQ(rule.layoutIndex, 0);
}

// The line number runs from 1 to 32767; 70000 is refused, not cut to 16 bits, where it would
// become 4464. Digits end the number, so the rest of "5abc" is judged as a count. A count is
// optional and must be at least 1, and text stuck to it is dropped: "5 3x" gives 3. The flag goes
// by its first letter in either case, and an H given first leaves no place for a count, so "5 H 3"
// fails on the flag.
INSTANTIATE_TEST_SUITE_P(
    Values, Line1,
    testing::Values(RuleCase{"5", "", 5, "", -1, 0},
                    RuleCase{"5 3 H", "", 5, "", 3, 'H'},
                    RuleCase{"5 h", "", 5, "", -1, 'H'},
                    RuleCase{"5 H h", "", 5, "", -1, 'H'},
                    RuleCase{"5 Header", "", 5, "", -1, 'H'},
                    // Counts are kept as written: 200 records, not "no limit".
                    RuleCase{"5 200", "", 5, "", 200, 0},
                    RuleCase{"5 256 H", "", 5, "", 256, 'H'},
                    RuleCase{"5 100000", "", 5, "", 100000, 0},
                    RuleCase{"5 3x", "", 5, "", 3, 0},
                    RuleCase{"5 3 H more", "", 5, "", 3, 'H'},
                    RuleCase{"32767", "", 32767, "", -1, 0},
                    refused("0", kLine1Number),
                    refused("", kLine1Number),
                    refused("-1", kLine1Number),
                    refused("x 3", kLine1Number),
                    refused("32768", kLine1Number),
                    refused("70000", kLine1Number),
                    refused("5 0", kLine1Count),
                    refused("5 abc", kLine1Count),
                    refused("5 -3", kLine1Count),
                    refused("5abc", kLine1Count),
                    refused("5 99999999999", kLine1Count),
                    refused("5 3 X", kLine1Flag),
                    refused("5 H 3", kLine1Flag)));

TEST_P(Line2, AcceptsOrReportsTheValue) {
  const RuleCase& c = GetParam();
  ConversionDefinition definition;
  ParserOutcome outcome = outcome_of([&] { return parse_line2(c.value.c_str(), "p.par", 12, definition); });
  EXPECT_EQ(outcome.message, line12(c.message));
  EXPECT_EQ(outcome.result, c.message.empty() ? 0 : -1);
  ASSERT_EQ(definition.line2Rules.size(), c.message.empty() ? 1u : 0u);
  if (!c.message.empty()) return;
  const LineRule& rule = definition.line2Rules[0];
  EXPECT_EQ(rule.keyOffset, c.lineOrKeyOffset);
  EXPECT_EQ(key_of(rule.key), c.key);
  EXPECT_EQ(rule.count, c.count);
  EXPECT_EQ(rule.headerFlag, c.headerFlag);
  // A new rule points at the first layout, index 0. The parser sees one value only; a layout of
  // its own can come just from the line after it.
  EXPECT_EQ(rule.layoutIndex, 0);
}

const std::string kLine2Offset = "LINE2のオフセットに誤りがあります\n";

// A missing offset counts as 0, and blanks around the quotes are optional: 3 X"c1"2 H reads as
// offset 3, key C1, count 2. The closing quote is the last one, which is how "A"B" keeps its inner
// quote. Quoted text is stored as typed, hex as bytes. Hex needs pairs of digits, and 42 digits
// make 21 bytes, one over the limit. Offset 8191 is taken with a two-byte key and 8192 is not.
INSTANTIATE_TEST_SUITE_P(
    Values, Line2,
    testing::Values(RuleCase{"0 x\"F1F2\"", "", 0, "\xF1\xF2", -1, 0},
                    RuleCase{"x\"F1\"", "", 0, "\xF1", -1, 0},
                    RuleCase{"4 \"AB\" 2", "", 4, "AB", 2, 0},
                    RuleCase{"0 \"A\"B\"", "", 0, "A\"B", -1, 0},
                    RuleCase{"3 x\"C1\" h", "", 3, "\xC1", -1, 'H'},
                    RuleCase{"3 X\"c1\"2 H", "", 3, "\xC1", 2, 'H'},
                    RuleCase{" \t7\"A\" 300", "", 7, "A", 300, 0},
                    RuleCase{"8191 \"AB\"", "", 8191, "AB", -1, 0},
                    refused("-1 \"A\"", kLine2Offset),
                    refused("32768 \"A\"", kLine2Offset),
                    refused("8192 \"AB\"", kLine2Offset),
                    refused("0 \"A", "LINE2のキー文字列が不正です  (\"文字列\")\n"),
                    refused("0 x\"F\"", "LINE2のキー文字列に誤りがあります\n"),
                    refused("0 x\"" + std::string(42, 'F') + "\"", "LINE2のキーの長さに誤りがあります  (Max 20 Byte)\n"),
                    refused("0 \"A\" 0", "LINE2の拡張機能 [処理回数] の指定に誤りがあります\n"),
                    refused("0 \"A\" 3 X", "LINE2の拡張機能 [H] の指定に誤りがあります\n")));

TEST_P(NewPage, AcceptsOrReportsTheValue) {
  const RuleCase& c = GetParam();
  ConversionDefinition definition;
  ParserOutcome outcome = outcome_of([&] { return parse_new_page(c.value.c_str(), "p.par", 12, definition); });
  EXPECT_EQ(outcome.message, line12(c.message));
  EXPECT_EQ(outcome.result, c.message.empty() ? 0 : -1);
  ASSERT_EQ(definition.pageResetRules.size(), c.message.empty() ? 1u : 0u);
  if (!c.message.empty()) return;
  EXPECT_EQ(definition.pageResetRules[0].keyOffset, c.lineOrKeyOffset);
  EXPECT_EQ(key_of(definition.pageResetRules[0].key), c.key);
}

// Text after the closing quote is ignored here, where LINE2 would look for a count and INCLUDE
// refuses it. A pair of quotes with nothing between them is well formed but fails on length, so a
// key has 1 to 20 bytes.
INSTANTIATE_TEST_SUITE_P(
    Values, NewPage,
    testing::Values(RuleCase{"2 x\"C8C5C1C4\" anything", "", 2, "\xC8\xC5\xC1\xC4"},
                    RuleCase{"\"P\"", "", 0, "P"},
                    refused("-2 \"P\"", "NEW PAGEのオフセットに誤りがあります\n"),
                    refused("8190 \"ABCD\"", "NEW PAGEのオフセットに誤りがあります\n"),
                    refused("0 P", "NEW PAGEのキー文字列が不正です  (\"文字列\")\n"),
                    refused("0 x\"C8C\"", "NEW PAGEのキー文字列に誤りがあります\n"),
                    refused("0 \"\"", "NEW PAGEのキーの長さに誤りがあります  (Max 20 Byte)\n")));

class Include : public testing::TestWithParam<RuleCase> {};

TEST_P(Include, AcceptsOrReportsTheValue) {
  const RuleCase& c = GetParam();
  ConversionDefinition definition;
  ParserOutcome outcome = outcome_of([&] { return parse_include(c.value.c_str(), "p.par", 12, definition); });
  EXPECT_EQ(outcome.message, line12(c.message));
  EXPECT_EQ(outcome.result, c.message.empty() ? 0 : -1);
  ASSERT_EQ(definition.includeRules.size(), c.message.empty() ? 1u : 0u);
  if (!c.message.empty()) return;
  EXPECT_EQ(definition.includeRules[0].keyOffset, c.lineOrKeyOffset);
  EXPECT_EQ(key_of(definition.includeRules[0].key), c.key);
  // The rule remembers the line it was defined on, which is the 12 passed to the parser above.
  EXPECT_EQ(definition.includeRules[0].definitionLine, 12);
}

// The key of LINE2; nothing may follow it (a count or an H would be lost).
INSTANTIATE_TEST_SUITE_P(Values, Include,
                         testing::Values(RuleCase{"4 x\"C4\"", "", 4, "\xC4"}, RuleCase{"0 \"DT\"  ", "", 0, "DT"},
                                         refused("-1 \"D\"", "INCLUDEのオフセットに誤りがあります\n"),
                                         refused("0 D", "INCLUDEのキー文字列が不正です  (\"文字列\")\n"),
                                         refused("0 x\"C\"", "INCLUDEのキー文字列に誤りがあります\n"),
                                         refused("0 \"D\" 3", "INCLUDEのキー文字列の後ろに余分な指定があります\n")));

TEST(LineRules, RulesKeepDefinitionOrder) {
  ConversionDefinition definition;
  // Swallows the message of the refused second value, which this test does not compare; without it
  // the text would land in the test output.
  ConsoleCapture quiet;
  ASSERT_EQ(parse_line1("7", "p.par", 1, definition), 0);
  ASSERT_EQ(parse_line1("bad", "p.par", 2, definition), -1);
  ASSERT_EQ(parse_line1("3 H", "p.par", 3, definition), 0);
  ASSERT_EQ(definition.line1Rules.size(), 2u);
  // Rules stay in the order they were given and are not sorted by line number, so 7 comes before
  // 3; the refused value between them leaves no gap.
  EXPECT_EQ(definition.line1Rules[0].lineNumber, 7);
  EXPECT_EQ(definition.line1Rules[1].lineNumber, 3);
}
