// The cells of D fields: days as date serials in the date format, the
// plain number for digits that are no day, and the settings that suppress.
#include "sheet/date_cell.h"

#include <gtest/gtest.h>

#include "definition/date_fields.h"

namespace {

NumberText number_of(double value) {
  NumberText number;
  number.value = value;
  number.integer = static_cast<int16_t>(value);
  return number;
}

// The first four rows write 2 November 2026 in different forms and must agree on serial 46328. In
// the seven-digit form the leading 1 stands for the years from 2000, and in the six-digit form
// year 50 means 1950.
TEST(DateCell, ADayIsANumberOfItsSerialInTheDateFormat) {
  struct {
    double value;
    int form;
    double serial;
  } cases[] = {{20261102, 8, 46328}, {1261102, 7, 46328}, {261102, 6, 46328}, {20261102, kFormByValue, 46328},
               {19000101, 8, 1},     {500101, 6, 18264}};
  for (const auto& c : cases) {
    // The flag starts as the opposite of what is expected, so a call that leaves it untouched
    // fails the test.
    bool notADate = true;
    Cell cell = decide_date_cell(number_of(c.value), false, c.form, CellSettings{}, notADate);
    EXPECT_FALSE(notADate) << c.value;
    EXPECT_EQ(cell.kind, CellKind::Number) << c.value;  // also a serial an INTEGER would hold
    EXPECT_EQ(cell.format, 0xF2) << c.value;
    EXPECT_EQ(cell.value, c.serial) << c.value;
  }
}

// The value goes into the cell unchanged with format 0xFF instead of 0xF2, and the usual rule
// picks the kind: 0 is an Integer, 99999999 a Number.
TEST(DateCell, DigitsThatAreNoDayKeepThePlainNumber) {
  struct {
    double value;
    CellKind kind;
  } cases[] = {{0, CellKind::Integer},
               {99999999, CellKind::Number},
               {20261332, CellKind::Number},
               {-20261102, CellKind::Number},
               {20261102.5, CellKind::Number}};
  for (const auto& c : cases) {
    bool notADate = false;
    Cell cell = decide_date_cell(number_of(c.value), false, 8, CellSettings{}, notADate);
    EXPECT_TRUE(notADate) << c.value;
    EXPECT_EQ(cell.kind, c.kind) << c.value;
    EXPECT_EQ(cell.format, 0xFF) << c.value;
    EXPECT_EQ(cell.value, c.value) << c.value;
  }
}

// Suppression is decided before the digits are judged, so a zero is not reported as a bad date
// here, unlike in the test above. In the last row the blank text wins over a value that would be a
// valid day.
TEST(DateCell, ASuppressedDateLeavesABlankOfTheDateFormat) {
  struct {
    double value;
    bool blankText;
    CellSettings settings;
    CellKind kind;
  } cases[] = {
      {0, false, {false, true, true}, CellKind::Blank},  // ZERO=None
      {0, false, {false, true, false}, CellKind::None},  // and DECIMAL=None
      {0, true, {true, false, true}, CellKind::Blank},   // SPACE=None, a blank text
      {20261102, true, {true, false, false}, CellKind::None},
  };
  for (const auto& c : cases) {
    bool notADate = true;
    Cell cell = decide_date_cell(number_of(c.value), c.blankText, 8, c.settings, notADate);
    EXPECT_FALSE(notADate);
    EXPECT_EQ(cell.kind, c.kind);
    if (c.kind == CellKind::Blank) {
      EXPECT_EQ(cell.format, 0xF2);
    }
  }
}

}  // namespace
