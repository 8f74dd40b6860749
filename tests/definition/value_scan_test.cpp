/*
 * Checks a scanner that goes through a text once, filling number and word targets in the order
 * given and returning how many it filled. Its position stays behind the last item read. Numbers
 * too large are held at kNumberBound, in the scanner and in leading_number alike.
 */
#include "definition/value_scan.h"

#include <gtest/gtest.h>

#include <string>

TEST(ValueScanner, ReadsNumbersAndWordsInPatternOrder) {
  int64_t a = 0, b = 0, c = 0;
  std::string_view word, other;
  ValueScanner scanner(" 3\t-10  +8 Z2 ,rest  more");
  EXPECT_EQ(scan_values(scanner, {&a, &b, &c, &word, &other}), 5);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, -10);
  EXPECT_EQ(c, 8);
  EXPECT_EQ(word, "Z2");
  EXPECT_EQ(other, ",rest");
  // Blanks are skipped before an item, not after it, so both are still there.
  EXPECT_EQ(std::string(scanner.position()), "  more");
}

TEST(ValueScanner, StopsAtTheFirstItemThatCannotBeRead) {
  struct Case {
    const char* text;
    int items;
  };
  // The first failure ends the scan: in "3 x 8 E" the x is no number, so the 8 is never tried. A
  // sign needs its digit directly behind it.
  for (const Case& c : {Case{"3 10 8", 3}, Case{"3 x 8 E", 1}, Case{"", 0}, Case{"-", 0}, Case{"+ 5", 0},
                        Case{"5abc 6", 1}, Case{"1 2 3 E", 4}}) {
    int64_t a = 0, b = 0, d = 0;
    std::string_view word;
    ValueScanner scanner(c.text);
    EXPECT_EQ(scan_values(scanner, {&a, &b, &d, &word}), c.items) << c.text;
  }
}

TEST(ValueScanner, NumberRightAgainstAWordLeavesTheWord) {
  int64_t number = 0;
  std::string_view word;
  ValueScanner scanner("5abc");
  ASSERT_EQ(scan_values(scanner, {&number, &word}), 2);
  EXPECT_EQ(number, 5);
  EXPECT_EQ(word, "abc");
}

TEST(ValueScanner, HugeNumbersStayHugeInsteadOfWrapping) {
  int64_t up = 0, down = 0;
  ValueScanner scanner("4294967297 -99999999999999999999999");
  ASSERT_EQ(scan_values(scanner, {&up, &down}), 2);
  EXPECT_EQ(up, 4294967297);
  EXPECT_EQ(down, -kNumberBound);
  ValueScanner longer("123456789012345678901234567890");
  ASSERT_TRUE(longer.read_number(up));
  EXPECT_EQ(up, kNumberBound);
}

TEST(LeadingNumber, ReadsLikeStringToInteger) {
  struct Case {
    const char* text;
    int64_t value;
  };
  // Blanks and tabs are skipped but not a line feed, and 0 also stands for no number at all.
  for (const Case& c : {Case{"60 lines", 60}, Case{" \t-5", -5}, Case{"+7x", 7}, Case{"abc", 0}, Case{"", 0},
                        Case{"\n5", 0}, Case{"05", 5}, Case{"- 5", 0}, Case{"99999999999999999", kNumberBound}}) {
    EXPECT_EQ(leading_number(c.text), c.value) << c.text;
  }
}
