// Days and their serial numbers, and the digits of host fields read as days.
#include "sheet/date_serial.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using sheet::CivilDate;

// Used inside EXPECT_TRUE: EXPECT_EQ would look for the operator in CivilDate's own namespace and
// not find this one.
bool operator==(const CivilDate& a, const CivilDate& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

// Serials count as if 1900 had a 29 February: the 28th is 59 and 1 March is 61. Number 60 stays
// unused, and 1900-02-29 itself is refused as a day.
TEST(DateSerial, CountsDaysAs1_2_3AndXlsxDo) {
  struct {
    CivilDate date;
    int32_t serial;  // 0: no serial
  } cases[] = {
      {{2026, 11, 2}, 46328}, {{1900, 1, 1}, 1},      {{1900, 2, 28}, 59},    {{1900, 3, 1}, 61},
      {{1989, 9, 16}, 32767}, {{2000, 2, 29}, 36585}, {{2024, 2, 29}, 45351}, {{9999, 12, 31}, 2958465},
      {{1900, 2, 29}, 0},     {{2023, 2, 29}, 0},     {{1899, 12, 31}, 0},    {{10000, 1, 1}, 0},
      {{2026, 13, 1}, 0},     {{2026, 0, 1}, 0},      {{2026, 4, 31}, 0},     {{2026, 1, 0}, 0},
  };
  for (const auto& c : cases) {
    int32_t serial = 0;
    bool isDay = sheet::date_serial(c.date, serial);
    EXPECT_EQ(isDay, c.serial != 0) << c.date.year << "-" << c.date.month << "-" << c.date.day;
    // Days that have a serial go on to be converted back, so those rows check both directions.
    if (!isDay) continue;
    EXPECT_EQ(serial, c.serial) << c.date.year << "-" << c.date.month << "-" << c.date.day;
    CivilDate back;
    ASSERT_TRUE(sheet::serial_date(serial, back)) << serial;
    EXPECT_TRUE(back == c.date) << serial;
  }
}

// 60 is the gap in 1900, and 2958466 is one past the serial of 9999-12-31. Fractions and NaN are
// refused rather than rounded.
TEST(DateSerial, ASerialThatIsNoDayHasNoDate) {
  CivilDate date;
  for (double serial : {0.0, -1.0, 60.0, 46328.5, 2958466.0, std::nan("")})
    EXPECT_FALSE(sheet::serial_date(serial, date)) << serial;
}

// A number has lost its leading zeros, so the form decides what they were: 101 in form 6 is
// 000101, 1 January 2000. For the same reason 261102 is 1926 in form 7, with century digit 0, but
// 2026 in form 6, where years 00 to 49 belong to 2000 and 50 to 99 to 1900. kFormByValue goes by
// the size of the number, and reads 261102 as form 6 does.
TEST(DateSerial, DigitsBecomeTheDayTheirFormSays) {
  struct {
    double value;
    int form;
    CivilDate date;  // year 0: no day
  } cases[] = {
      {20261102, 8, {2026, 11, 2}},
      {1261102, 7, {2026, 11, 2}},
      {261102, 6, {2026, 11, 2}},
      {991231, 7, {1999, 12, 31}},
      {261102, 7, {1926, 11, 2}},
      {991231, 6, {1999, 12, 31}},
      {500101, 6, {1950, 1, 1}},
      {491231, 6, {2049, 12, 31}},
      {101, 6, {2000, 1, 1}},
      {20261102, kFormByValue, {2026, 11, 2}},
      {1261102, kFormByValue, {2026, 11, 2}},
      {261102, kFormByValue, {2026, 11, 2}},
      {19000101, 8, {1900, 1, 1}},
      {99991231, 8, {9999, 12, 31}},
      // No day: zeros, nines, month 13, a day past the month's end, C 2, a
      // year before 1900, a fraction, a sign, too many digits.
      {0, 8, {}},
      {99999999, 8, {}},
      {20261332, 8, {}},
      {20261301, 8, {}},
      {20260230, 8, {}},
      {2261102, 7, {}},
      {2261102, kFormByValue, {}},
      {18991231, 8, {}},
      {20261102.5, 8, {}},
      {-20261102, 8, {}},
      {100000000, kFormByValue, {}},
      {0, 6, {}},
  };
  for (const auto& c : cases) {
    CivilDate date;
    bool isDay = sheet::date_of_digits(c.value, c.form, date);
    EXPECT_EQ(isDay, c.date.year != 0) << c.value << " form " << c.form;
    if (isDay) {
      EXPECT_TRUE(date == c.date) << c.value << " form " << c.form << ": " << date.year << "-" << date.month;
    }
  }
}

// 0xF2 and 0x72 differ in the top bit alone, which must not matter. 0x02 shares the low digits and
// is still no date format.
TEST(DateSerial, D1IsTheDateFormatProtectedOrNot) {
  EXPECT_TRUE(sheet::is_date_format(0xF2));
  EXPECT_TRUE(sheet::is_date_format(0x72));
  for (int format : {0x82, 0xF1, 0xF3, 0xF9, 0xFF, 0x02})
    EXPECT_FALSE(sheet::is_date_format(static_cast<uint8_t>(format)));
}

}  // namespace
