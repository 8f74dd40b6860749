/*
 * Checks two decimal parsers against one table, so each text shows how they differ. The lenient
 * one skips leading blanks, stops at the first character that is no digit and gives 0 without
 * digits; the strict one refuses all such texts. Both clamp to the 32-bit range: 2147483648 gives
 * 2147483647.
 */
#include "tools/decimal_text.h"

#include <gtest/gtest.h>

namespace {

struct DecimalCase {
  const char* text;
  int32_t leading;  // what leading_decimal gives
  bool whole;       // whether whole_decimal takes it
};

const DecimalCase kCases[] = {
    {"55", 55, true},
    {"+7", 7, true},
    {"-12", -12, true},
    {"007", 7, true},
    {"x", 0, false},
    {"", 0, false},
    {"-", 0, false},
    {"55abc", 55, false},
    {"  42", 42, false},
    {"\t-3 ", -3, false},
    {"1e3", 1, false},
    {"2147483647", 2147483647, true},
    {"2147483648", 2147483647, true},
    {"-2147483648", -2147483648, true},
    {"-99999999999999999999999", -2147483648, true},
    {"65591", 65591, true},  // a 16-bit store would make this 55
};

}  // namespace

TEST(DecimalText, LeadingAndWholeNumbers) {
  for (const DecimalCase& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(leading_decimal(c.text), c.leading);
    // No case expects -77, so a write by a refused call would show.
    int32_t value = -77;
    EXPECT_EQ(whole_decimal(c.text, value), c.whole);
    EXPECT_EQ(value, c.whole ? c.leading : -77) << "a refused text must leave the value alone";
  }
}
