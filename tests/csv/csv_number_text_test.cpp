// A number's CSV text is printf's "%.15g" of its value, whichever way it is
// written: from the digits of a short decimal, or by the general conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "csv/csv_text.h"

namespace {

std::string printf_text(double value) {
  if (value == 0.0) return "0";  // the CSV writes -0 as 0
  char text[40];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

TEST(CsvNumberText, IsWhatPrintfWritesAtFifteenDigits) {
  // Short decimals, the edges of the exponent form (below 1e-4, 15 digits
  // and more), fractions no short decimal gives, and extremes.
  const double cases[] = {1,
                          -1,
                          10,
                          123.45,
                          123.4,
                          -0.05,
                          0.5,
                          32768.5,
                          -32768,
                          0.0001,
                          0.00012,
                          0.000001,
                          0.00005,
                          9.99e-05,
                          1e-4 * 0.999999,
                          2.5e-7,
                          999999999999999,
                          1e15,
                          -1e15 + 1,
                          123456789.123456,
                          99999999.999999,
                          12345678901234.5,
                          1234567890123.45,
                          0.1 + 0.2,
                          1.0 / 3.0,
                          0.1234567,
                          1e20,
                          4503599627370495.5,
                          9007199254740993.0,
                          1.7976931348623157e308,
                          5e-324};
  for (double value : cases) EXPECT_EQ(number_field(value), printf_text(value)) << value;
}

// The values fields give (whole numbers of up to 15 digits scaled by 0 to 9
// decimals, as the readers scale them) and random doubles of any size.
TEST(CsvNumberText, FieldValuesAndRandomDoublesAreWrittenAsPrintfDoes) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 200000; ++i) {
    uint64_t digits = random() % (uint64_t{1} << (1 + i % 50));
    int decimals = static_cast<int>(random() % 10);
    double value = static_cast<double>(digits) / std::pow(10.0, decimals) * (i % 3 == 0 ? -1 : 1);
    ASSERT_EQ(number_field(value), printf_text(value)) << digits << " at " << decimals << " decimals";
    double any = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 140) - 100);
    ASSERT_EQ(number_field(any), printf_text(any)) << any;
  }
}

}  // namespace
