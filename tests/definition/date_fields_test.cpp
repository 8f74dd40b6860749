// Which fields can hold a date, and in which form their digits are read.
#include "definition/date_fields.h"

#include <gtest/gtest.h>

namespace {

TEST(DateFields, TheDigitsAFieldHoldsChooseTheForm) {
  struct {
    char type;
    int length;
    int form;
  } cases[] = {
      {'Z', 8, 8},
      {'Z', 7, 7},
      {'Z', 6, 6},
      {'Z', 5, kNoDateForm},
      {'Z', 9, kFormByValue},
      {'N', 8, 8},
      {'N', 6, 6},
      {'P', 4, 7},
      {'P', 5, kFormByValue},
      {'P', 3, kNoDateForm},
      {'B', 2, kNoDateForm},
      {'U', 1, kNoDateForm},
      {'B', 3, kFormByValue},
      {'U', 8, kFormByValue},
      {'E', 8, kNoDateForm},
      {'K', 8, kNoDateForm},
  };
  for (const auto& c : cases) EXPECT_EQ(date_form(c.type, c.length), c.form) << c.type << c.length;
}

}  // namespace
