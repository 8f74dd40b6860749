// The reading rules of number bytes: which Z, P and N fields are one number,
// which are blank (0, counted), and which are no number.
#include "convert/unreadable_number.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_names.h"

namespace {

// One row of the tables below. The rows fill it by position as letter, bytes and expected reading,
// so a change to the member order has to be carried through every row.
struct Reading {
  char typeLetter;
  // Holds its own length, so a field may contain NUL bytes. Rows with a NUL pass the size to the
  // constructor, because a plain literal would stop there: "\0\xF1\xF2" would become an empty
  // field.
  std::string bytes;
  NumberReading reading;
};

class NumberReadingOf : public testing::TestWithParam<Reading> {};

using R = NumberReading;

}  // namespace

// Runs once for each row of the three suites and checks both functions on the same bytes, so the
// yes-or-no answer cannot drift from the three-way reading.
TEST_P(NumberReadingOf, TheFieldsBytes) {
  const Reading& c = GetParam();
  const auto* bytes = reinterpret_cast<const unsigned char*>(c.bytes.data());
  EXPECT_EQ(number_reading(c.typeLetter, bytes, static_cast<int>(c.bytes.size())), c.reading) << c.bytes;
  // An N field is never reported here, even when its reading is Unreadable: "12a4" gives false,
  // while Z bytes F1 40 F2 give true. Blank gives false for either letter.
  EXPECT_EQ(is_unreadable_number(c.typeLetter, bytes, static_cast<int>(c.bytes.size())),
            c.typeLetter != 'N' && c.reading == R::Unreadable);
}

// The last byte may carry a sign in its high half: C3, D3 and F3 all end in digit 3, but 93 is
// refused. Blanks or a NUL may lead the digits, not follow them. A field of one filler is Blank,
// yet 40 followed by 00 is Unreadable.
INSTANTIATE_TEST_SUITE_P(
    Zoned, NumberReadingOf,
    testing::Values(Reading{'Z', "\xF1\xF2\xC3", R::Number}, Reading{'Z', "\xF1\xF2\xD3", R::Number},
                    Reading{'Z', "\xF1\xF2\xB3", R::Number}, Reading{'Z', "\xF1\xF2\xA3", R::Number},
                    Reading{'Z', "\xF1\xF2\xE3", R::Number}, Reading{'Z', "\xF1\xF2\xF3", R::Number},
                    Reading{'Z', "\x40\x40\xF1\xC2", R::Number}, Reading{'Z', std::string("\0\xF1\xF2", 3), R::Number},
                    Reading{'Z', "\x31\x32\x33", R::Number}, Reading{'Z', "\x20\x20\x34\x30", R::Number},
                    Reading{'Z', "\xF5", R::Number},
                    // Left-justified, letters, blanks among the digits, a sign before the last byte.
                    Reading{'Z', "\xF1\xF2\x40\x40", R::Unreadable}, Reading{'Z', "\xC1\xC2\xC3\xC4", R::Unreadable},
                    Reading{'Z', "\xF1\x40\xF2", R::Unreadable}, Reading{'Z', "\xF1\xD2\xF3", R::Unreadable},
                    Reading{'Z', "\xF1\xF2\x93", R::Unreadable}, Reading{'Z', "\xF1\xFA", R::Unreadable},
                    Reading{'Z', "\x45", R::Unreadable}, Reading{'Z', std::string("\x40\0", 2), R::Unreadable},
                    Reading{'Z', "\x4B\xF1", R::Unreadable},
                    // Wholly blanks or low-values: 0, counted.
                    Reading{'Z', "\x40\x40\x40", R::Blank}, Reading{'Z', std::string("\0\0", 2), R::Blank},
                    Reading{'Z', "\x40", R::Blank}, Reading{'Z', "\x20\x20", R::Blank}),
    CaseIndexName());

// Text numbers allow blanks on both sides, one sign at either end and an exponent. A NUL ends the
// text, so "12\0AB" reads as 12. Commas must group by threes: "1,234" passes and "1,2345" does
// not.
INSTANTIATE_TEST_SUITE_P(Jis, NumberReadingOf,
                         testing::Values(Reading{'N', "  12", R::Number}, Reading{'N', "12  ", R::Number},
                                         Reading{'N', "-12", R::Number}, Reading{'N', "12-", R::Number},
                                         Reading{'N', "+1.5e3", R::Number}, Reading{'N', ".5", R::Number},
                                         Reading{'N', "1.", R::Number}, Reading{'N', "\t 1E-2 ", R::Number},
                                         Reading{'N', std::string("12\0AB", 5), R::Number},
                                         Reading{'N', "ABCD1234", R::Unreadable}, Reading{'N', "12a4", R::Unreadable},
                                         Reading{'N', "1.2.3.4", R::Unreadable}, Reading{'N', "1,234", R::Number},
                                         Reading{'N', "12CR", R::Number}, Reading{'N', "1,2345", R::Unreadable},
                                         Reading{'N', "-", R::Unreadable}, Reading{'N', "1e", R::Unreadable},
                                         Reading{'N', "- 12", R::Unreadable}, Reading{'N', "-12-", R::Unreadable},
                                         Reading{'N', "12 34", R::Unreadable}, Reading{'N', ".", R::Unreadable},
                                         Reading{'N', "    ", R::Blank},
                                         Reading{'N', std::string("\0\0\0", 3), R::Blank}),
                         CaseIndexName());

// The last half byte must be a sign: 12 3C is 123 with sign C, while 12 34 ends in a digit. Packed
// has no Blank reading, so zeros and blanks are Unreadable. The B row shows that a binary field is
// a number even with all bits set.
INSTANTIATE_TEST_SUITE_P(Packed, NumberReadingOf,
                         testing::Values(Reading{'P', "\x12\x3C", R::Number}, Reading{'P', "\x40\x40", R::Unreadable},
                                         Reading{'P', std::string("\0\0", 2), R::Unreadable},
                                         Reading{'P', "\x12\x34", R::Unreadable}, Reading{'B', "\xFF", R::Number}),
                         CaseIndexName());
