// How wide values show: labels by their characters, numbers as their
// number format writes them.
#include "xlsx/shown_width.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/cp932.h"
#include "support/case_names.h"

namespace {

// Checks how many characters wide a value shows, with numbers going through number_width and
// labels through text_width. Each NumberCase becomes a test of its own and pairs a value and a
// format byte with the expected width. Widths can be fractions, because some characters count for
// more than a digit.
struct NumberCase {
  double value;
  uint8_t formatByte;
  double width;  // the characters the format shows
};

class NumberWidth : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberWidth, CountsWhatTheFormatShows) {
  EXPECT_DOUBLE_EQ(xlsx::number_width(GetParam().value, GetParam().formatByte), GetParam().width);
}

// The width is that of the finished text, after rounding and with signs, commas and brackets. In
// the formats below F0 the low hex digit gives the decimals: A2 shows -1234.5 with two, which
// makes 11 characters. The percent sign counts 1.5, so 25% takes 3.5. General shows at most 15
// significant digits, so a third takes 2 + 15 = 17.
INSTANTIATE_TEST_SUITE_P(Formats, NumberWidth,
                         testing::Values(NumberCase{123.456, 0x82, 6},        // 123.46
                                         NumberCase{-0.5, 0x80, 2},           // -1 (rounded), or -0
                                         NumberCase{9.999, 0x82, 5},          // 10.00: rounding adds a digit
                                         NumberCase{123.45, 0x92, 8},         // 1.23E+02
                                         NumberCase{-1.5e100, 0x91, 9},       // -1.5E+100
                                         NumberCase{1234567, 0xA0, 10},       // ¥1,234,567
                                         NumberCase{-1234.5, 0xA2, 11},       // (¥1,234.50)
                                         NumberCase{0.25, 0xB0, 3.5},         // 25% (a wide sign)
                                         NumberCase{-1234567, 0xC0, 11},      // (1,234,567)
                                         NumberCase{123, 0xC0, 3},            // 123
                                         NumberCase{1234, 0xC1, 7},           // 1,234.0
                                         NumberCase{46328, 0xF2, 10},         // 2026/11/02
                                         NumberCase{0.5, 0xFB, 8},            // 12:00:00
                                         NumberCase{123, 0xF6, 0},            // hidden
                                         NumberCase{-123.25, 0xF1, 7},        // General: -123.25
                                         NumberCase{1.0 / 3, 0xF1, 17},       // 0.333333333333333
                                         NumberCase{1e20, 0xF0, 5},           // 1e+20 (bar graph: General)
                                         NumberCase{std::nan(""), 0x82, 4}),  // #N/A
                         CaseIndexName());

TEST(TextWidth, FullWidthCountsTwoAndCapitalsMoreThanADigit) {
  struct {
    const char* utf8;
    bool bold;
    double width;
  } cases[] = {
      {"", false, 0},     {"123-abc", false, 7}, {"顧客名（カナ）", false, 14},
      {"ﾀﾅｶ", false, 3},  // half-width katakana, one byte each
      {"AB", false, 2.7}, {"MW", false, 3.6},    {"Ab", true, 2.35 * 1.1},
  };
  // The bytes are measured in CP932, where half-width katakana take one byte and count one. A and
  // B count 1.35 each, M and W 1.8 each. Bold multiplies the sum by 1.1: "Ab" is 1.35 + 1 = 2.35,
  // then 2.585.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(xlsx::text_width(cp932::from_utf8(c.utf8), c.bold), c.width) << c.utf8;
}

}  // namespace
