/*
 * Passes values to parse_head1 and parse_head2 and checks the header item each adds to a
 * ConversionDefinition, or the message printed when the value is refused. A HEAD1 value is a line
 * number, offset, length, type word and optional format; a HEAD2 value has a key offset and a
 * quoted or hexadecimal key in place of the line number. HeadCase describes both, and
 * expect_item() compares the part they share. The last test calls parse_item_type directly with
 * type and format words.
 */
#include "definition/head_items.h"

#include <gtest/gtest.h>

#include <string>

#include "definition/parser_outcome.h"

namespace {

// Also the result for a text type that is given a digit: "E2" is accepted and its 2 is ignored.
constexpr int kNone = 0xFF;

struct HeadCase {
  std::string value;
  std::string message;  // empty when accepted
  // The item when accepted; the key fields only for HEAD2.
  int lineOrKeyOffset = 0;
  // Holds the key as decoded bytes, so x"F1F2" is expected as two bytes, not four characters.
  std::string key;
  int dataOffset = 0;
  int dataLength = 0;
  char type = 0;
  int decimals = 0;
  char format = 0;
};

std::ostream& operator<<(std::ostream& out, const HeadCase& c) { return out << c.value; }

void expect_item(const HeaderItem& item, const HeadCase& c) {
  EXPECT_EQ(item.dataOffset, c.dataOffset);
  EXPECT_EQ(item.dataLength, c.dataLength);
  EXPECT_EQ(item.typeLetter, c.type);
  EXPECT_EQ(item.decimals, c.decimals);
  EXPECT_EQ(item.formatLetter, c.format);
}

// The item members keep their defaults, because the tests return before reading them when a
// message is expected.
HeadCase refused(const std::string& value, const std::string& message) {
  HeadCase c;
  c.value = value;
  c.message = message;
  return c;
}

class Head1 : public testing::TestWithParam<HeadCase> {};
class Head2 : public testing::TestWithParam<HeadCase> {};

// Neither this text nor the next names HEAD1 or HEAD2, so both suites can share them.
const std::string kType = "フィールド定義に誤りがあります  (E,J,Z,P,K,N)\n";
const std::string kFormat = "出力ﾌｫｰﾏｯﾄの定義に誤りがあります  (L,C,R, F,E,\\,\",\",G,+,%)\n";

}  // namespace

TEST_P(Head1, AcceptsOrReportsTheValue) {
  const HeadCase& c = GetParam();
  ConversionDefinition definition;
  ParserOutcome outcome = outcome_of([&] { return parse_head1(c.value.c_str(), "p.par", 12, definition); });
  EXPECT_EQ(outcome.message, line12(c.message));
  EXPECT_EQ(outcome.result, c.message.empty() ? 0 : -1);
  // A refused value must add no item. ASSERT is needed because the code below reads index 0, which
  // has meaning only after one was added.
  ASSERT_EQ(definition.head1Count(), c.message.empty() ? 1 : 0);
  if (!c.message.empty()) return;
  EXPECT_EQ(definition.head1Items[0].lineNumber, c.lineOrKeyOffset);
  expect_item(definition.head1Items[0], c);
}

const std::string kHead1Length = "HEAD1の文字列の長さに誤りがあります  (Max 239 Byte)\n";

// Decimals are one hexadecimal digit, so "zb" means 11, while g is no such digit and gives kNone.
// They are not held against the length as in a field line: 11 pass with 8 bytes. Offset 7954 with
// length 239 is accepted, a sum of 8193, and 7955 is refused. 70000 and 65544 would turn into 4464
// and 8 if cut to 16 bits, both in range, so they must be tested at full width. "2 4 9 U Q" has
// two faults and reports the format, so the binary length is tested after it.
INSTANTIATE_TEST_SUITE_P(
    Values, Head1,
    testing::Values(HeadCase{"3 10 8 Z2", "", 3, "", 10, 8, 'Z', 2, 'V'},
                    HeadCase{"3 10 8 e", "", 3, "", 10, 8, 'E', kNone, 'L'},
                    HeadCase{"3 10 8 zb ,", "", 3, "", 10, 8, 'Z', 11, ','},
                    HeadCase{"3 10 8 Zg", "", 3, "", 10, 8, 'Z', kNone, 'V'},
                    HeadCase{"3 10 8 Pf", "", 3, "", 10, 8, 'P', 15, 'V'},
                    HeadCase{"3 10 8 E2", "", 3, "", 10, 8, 'E', kNone, 'L'},
                    HeadCase{"1 0 10 E V", "", 1, "", 0, 10, 'E', kNone, 'V'},
                    HeadCase{"1 0 10 E %", "", 1, "", 0, 10, 'E', kNone, '%'},
                    HeadCase{"1 0 10 N r", "", 1, "", 0, 10, 'N', kNone, 'R'},
                    // Only the first characters of a word count, however long it is.
                    HeadCase{"1 0 10 Kanji Center", "", 1, "", 0, 10, 'K', kNone, 'C'},
                    HeadCase{"1 0 10 N9999 \\yen extra", "", 1, "", 0, 10, 'N', 9, '\\'},
                    HeadCase{"32767 7954 239 J", "", 32767, "", 7954, 239, 'J', kNone, 'L'},
                    refused("3 10 8", "HEAD1の指定に誤りがあります\n"),
                    refused("", "HEAD1の指定に誤りがあります\n"),
                    refused("3 x 8 E", "HEAD1の指定に誤りがあります\n"),
                    refused("0 10 8 E", "HEAD1の行番号に誤りがあります\n"),
                    refused("-3 10 8 E", "HEAD1の行番号に誤りがあります\n"),
                    refused("32768 10 8 E", "HEAD1の行番号に誤りがあります\n"),
                    refused("70000 10 8 E", "HEAD1の行番号に誤りがあります\n"),
                    refused("1 -1 8 E", "HEAD1のオフセットに誤りがあります\n"),
                    refused("1 65536 8 E", "HEAD1のオフセットに誤りがあります\n"),
                    refused("1 7955 239 E", "HEAD1のオフセットに誤りがあります\n"),
                    refused("1 0 0 E", kHead1Length),
                    refused("1 0 240 E", kHead1Length),
                    refused("1 0 65544 E", kHead1Length),
                    refused("1 0 10 S", kType),
                    refused("1 0 10 ;", kType),
                    refused("1 0 10 E Q", kFormat),
                    HeadCase{"2 4 8 b2 ,", "", 2, "", 4, 8, 'B', 2, ','},
                    HeadCase{"2 4 1 U", "", 2, "", 4, 1, 'U', kNone, 'V'},
                    refused("2 4 9 B", "HEAD1のバイナリ項目(B,U)の長さに誤りがあります  (Max 8 Byte)\n"),
                    // The length and type are tested before the binary length.
                    refused("2 4 240 B", kHead1Length),
                    refused("2 4 9 U Q", kFormat)));

// Signed zoned items take decimals; floats are 4 or 8 bytes and take none.
INSTANTIATE_TEST_SUITE_P(SignsAndFloats, Head1,
                         testing::Values(HeadCase{"2 4 6 m2 F", "", 2, "", 4, 6, 'M', 2, 'F'},
                                         HeadCase{"2 4 8 i", "", 2, "", 4, 8, 'I', kNone, 'V'},
                                         refused("2 4 6 H",
                                                 "HEAD1の浮動小数点項目(H,I)の長さは4か8バイトにしてください\n"),
                                         refused("2 4 4 H2", kType)));

TEST_P(Head2, AcceptsOrReportsTheValue) {
  const HeadCase& c = GetParam();
  ConversionDefinition definition;
  ParserOutcome outcome = outcome_of([&] { return parse_head2(c.value.c_str(), "p.par", 12, definition); });
  EXPECT_EQ(outcome.message, line12(c.message));
  EXPECT_EQ(outcome.result, c.message.empty() ? 0 : -1);
  ASSERT_EQ(definition.head2Count(), c.message.empty() ? 1 : 0);
  if (!c.message.empty()) return;
  const HeaderItem& item = definition.head2Items[0];
  EXPECT_EQ(item.keyOffset, c.lineOrKeyOffset);
  // Built with keyLength and not up to a NUL, so a wrong stored length fails the comparison too.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(item.key.key.data()), item.key.keyLength), c.key);
  expect_item(item, c);
}

const std::string kHead2KeyOffset = "HEAD2のキーのオフセットに誤りがあります\n";
const std::string kHead2DataOffset = "HEAD2のデータのオフセットに誤りがあります\n";
const std::string kHead2Length = "HEAD2のデータの文字列の長さに誤りがあります  (Max 239 Byte)\n";
const std::string kHead2KeyLength = "HEAD2のキーの長さに誤りがあります  (Max 20 Byte)\n";
// Expected when the words after the key do not fit the pattern: the length and type are missing,
// or the format is in quotes, since a comma has to stand bare.
const std::string kHead2Malformed = "HEAD2の指定に誤りがあります\n";

// Values with two faults fix the order of the tests: with key offset -1, missing data words are
// reported first, but a wrong type S only after the offset. The key has to fit as the data does:
// 8191 + 2 bytes = 8193 passes and 8192 + 2 does not. An odd number of hexadecimal digits is a bad
// key text, while an empty key in either form fails on its length. No blank is needed after the
// closing quote.
INSTANTIATE_TEST_SUITE_P(
    Values, Head2,
    testing::Values(HeadCase{"0 x\"F1F2\" 5 10 E", "", 0, "\xF1\xF2", 5, 10, 'E', kNone, 'L'},
                    HeadCase{"0 \"AB\" 5 10 E", "", 0, "AB", 5, 10, 'E', kNone, 'L'},
                    HeadCase{"0 \"A\" 5 10 N ,", "", 0, "A", 5, 10, 'N', kNone, ','},
                    HeadCase{"7 \"AB\"5 10 z1", "", 7, "AB", 5, 10, 'Z', 1, 'V'},
                    HeadCase{"8191 \"AB\" 7954 239 K", "", 8191, "AB", 7954, 239, 'K', kNone, 'L'},
                    refused("x\"F1\" 5 10 E", "HEAD2のキー文字列のオフセットに誤りがあります\n"),
                    refused("", "HEAD2のキー文字列のオフセットに誤りがあります\n"),
                    refused("0 \"AB 5 10 E", "HEAD2のキー文字列が不正です  (\"文字列\")\n"),
                    refused("0 AB 5 10 E", "HEAD2のキー文字列が不正です  (\"文字列\")\n"),
                    refused("0 x\"F1F\" 5 10 E", "HEAD2のキー文字列に誤りがあります\n"),
                    refused("0 \"\" 5 10 E", kHead2KeyLength),
                    refused("0 x\"\" 5 10 E", kHead2KeyLength),
                    refused("0 \"A\" 5 10 N \",\"", kHead2Malformed),
                    refused("0 \"A\" 5", kHead2Malformed),
                    // The key offset is tested again only after the data words have passed.
                    refused("-1 \"A\" 5", kHead2Malformed),
                    refused("-1 \"A\" 5 10 E", kHead2KeyOffset),
                    refused("-1 \"A\" 5 10 S", kHead2KeyOffset),
                    refused("32768 \"A\" 5 10 E", kHead2KeyOffset),
                    refused("8192 \"AB\" 5 10 E", kHead2KeyOffset),
                    refused("0 \"A\" -5 10 E", kHead2DataOffset),
                    refused("0 \"A\" 40000 10 E", kHead2DataOffset),
                    refused("0 \"A\" 8000 239 E", kHead2DataOffset),
                    refused("0 \"A\" 5 0 E", kHead2Length),
                    refused("0 \"A\" 5 240 E", kHead2Length),
                    refused("0 \"A\" 5 10 S", kType),
                    refused("0 \"A\" 5 10 E Q", kFormat),
                    HeadCase{"0 \"A\" 5 8 uc F", "", 0, "A", 5, 8, 'U', 12, 'F'},
                    refused("0 \"A\" 5 9 b", "HEAD2のバイナリ項目(B,U)の長さに誤りがあります  (Max 8 Byte)\n")));

// An empty format selects the default of the type, V for P and N and L for K. "N0" must give a
// real 0 and not kNone, while "J5" loses its digit because J takes no decimals. Hexadecimal digits
// count the same in either case, and both letters are stored as capitals.
TEST(ItemType, DefaultsFormatAndReadsDecimalsFromOneHexDigit) {
  struct Case {
    const char* type;
    const char* format;
    char typeLetter;
    int decimals;
    char formatLetter;
  };
  for (const Case& c : {Case{"p", "", 'P', kNone, 'V'}, Case{"N0", "f", 'N', 0, 'F'}, Case{"Na", "", 'N', 10, 'V'},
                        Case{"ZF", "g", 'Z', 15, 'G'}, Case{"k", "", 'K', kNone, 'L'}, Case{"J5", "+", 'J', kNone, '+'},
                        Case{"E", "L", 'E', kNone, 'L'}, Case{"Z", "c", 'Z', kNone, 'C'}}) {
    // A new item for each case keeps a value left by the one before from passing as a result.
    HeaderItem item;
    ParserOutcome outcome = outcome_of([&] { return parse_item_type(c.type, c.format, "p.par", 12, item); });
    EXPECT_EQ(outcome.result, 0) << c.type;
    EXPECT_EQ(outcome.message, "") << c.type;
    EXPECT_EQ(item.typeLetter, c.typeLetter) << c.type;
    EXPECT_EQ(item.decimals, c.decimals) << c.type;
    EXPECT_EQ(item.formatLetter, c.formatLetter) << c.type;
  }
}
