/*
 * Compares read_number_text with strtod and write_fixed_text with printf's "%f", on tables of edge
 * cases and on random inputs. The generators have constant seeds, so a failing input comes back on
 * the next run. fixed_text and printf_text turn one double into text by the two routes, and the
 * writing tests compare the strings. The grammar table holds the cases where the reader departs
 * from strtod.
 */
#include "convert/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

std::string fixed_text(double value) {
  char buffer[kMaxFixedTextLength + 1];
  int length = write_fixed_text(value, buffer, sizeof buffer);
  EXPECT_EQ(length, static_cast<int>(std::strlen(buffer)));
  return buffer;
}

std::string printf_text(double value) {
  // Eight spare bytes let a text longer than kMaxFixedTextLength show up as a difference instead
  // of being cut to fit.
  char buffer[kMaxFixedTextLength + 8];
  std::snprintf(buffer, sizeof buffer, "%f", value);
  return buffer;
}

}  // namespace

TEST(ReadNumberText, FollowsItsGrammar) {
  struct Case {
    const char* text;
    double value;
  };
  // strtod would skip the newline of "\n5" and read 0x10, inf and nan; here they give 0.
  for (Case c : {Case{"  -12.5", -12.5}, {"\t+3.5e2", 350.0}, {"12-", 12.0}, {"1,5", 1.0}, {".5", 0.5},
                 {"5.", 5.0}, {".", 0.0}, {"-", 0.0}, {"", 0.0}, {"   ", 0.0}, {"abc", 0.0}, {"1e", 1.0},
                 {"1e+", 1.0}, {"2E-1x", 0.2}, {"--5", 0.0}, {"+-5", 0.0}, {"0x10", 0.0}, {"inf", 0.0},
                 {"nan", 0.0}, {"\n5", 0.0}, {"007.50", 7.5}, {"1 2", 1.0}}) {
    EXPECT_EQ(read_number_text(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(ReadNumberText, BeyondTheDoubleRangeAsStrtod) {
  EXPECT_EQ(read_number_text("1e400"), HUGE_VAL);
  EXPECT_EQ(read_number_text("-1e99999999999999999999"), -HUGE_VAL);
  EXPECT_EQ(read_number_text("0.0000000001e-315"), 0.0);
  EXPECT_TRUE(std::signbit(read_number_text("-1e-400")));
  EXPECT_EQ(read_number_text("5e-324"), 5e-324);
  // 400 zeros put the 1 at 10^-401, and e420 lifts it to 1e19: the exponent alone must not decide
  // overflow.
  EXPECT_EQ(read_number_text(("0." + std::string(400, '0') + "1e420").c_str()), 1e19);
  EXPECT_EQ(read_number_text((std::string(400, '9') + "e-420").c_str()), 1e-20);
}

// Texts of digits, points, signs and exponent letters in random mixtures:
// strtod in the C locale reads each of them the same way.
TEST(ReadNumberText, AgreesWithStrtodInTheCLocale) {
  std::mt19937 random(7);
  const std::string alphabet = "0123456789.eE+-";
  for (int i = 0; i < 200000; ++i) {
    std::string text(static_cast<size_t>(random() % 3), ' ');
    for (auto n = random() % 40; n > 0; --n) text += alphabet[random() % alphabet.size()];
    double expected = std::strtod(text.c_str(), nullptr);
    double got = read_number_text(text.c_str());
    // Comparing bytes tells -0.0 from 0.0, which == does not.
    ASSERT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << text;
  }
}

TEST(WriteFixedText, IsPrintfFixedWithSixDecimals) {
  for (double value : {0.0, -0.0, 12.3, -0.5, 0.0078125, 0.0000005, 1.0000005, 2.5e-7, 123.4567895, 1e22,
                       -1e-300, 5e-324, DBL_MAX, -DBL_MAX}) {
    EXPECT_EQ(fixed_text(value), printf_text(value)) << value;
  }
  std::mt19937_64 random(11);
  for (int i = 0; i < 200000; ++i) {
    uint64_t bits = random();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) continue;
    ASSERT_EQ(fixed_text(value), printf_text(value)) << bits;
  }
}

TEST(WriteFixedText, LongestTextAndInfinities) {
  // A sign, 309 digits, the point and six decimals: 317 characters.
  EXPECT_EQ(fixed_text(-DBL_MAX).size(), kMaxFixedTextLength);
  EXPECT_EQ(fixed_text(HUGE_VAL), printf_text(DBL_MAX));
  EXPECT_EQ(fixed_text(-HUGE_VAL), printf_text(-DBL_MAX));
}

TEST(WriteFixedText, TooSmallBufferGivesAnEmptyText) {
  // Filled with x, so an empty text proves that the failed call wrote a NUL.
  char buffer[10] = "xxxxxxxxx";
  EXPECT_EQ(write_fixed_text(12.5, buffer, 9), -1);  // "12.500000" and its NUL need 10 bytes
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(write_fixed_text(12.5, buffer, sizeof buffer), 9);
  EXPECT_EQ(write_fixed_text(12.5, buffer, 0), -1);
}
