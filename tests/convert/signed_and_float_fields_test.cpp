// The zoned fields with a sign of their own (M, T) or a leading sign (Y),
// and the IBM (H) and IEEE (I) floats, read through read_field with the
// bytes in the room, as the run reads them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "convert/field_value.h"
#include "support/case_names.h"
#include "support/plain_reading.h"

namespace {

// Puts the field's bytes at the start of the room and hands that same room over as both source and
// work space, so a conversion has to cope with writing over its own input. The caller supplies the
// room, so it outlives this call; a second read into it replaces the bytes of the first.
FieldValue read_in_room(char typeLetter, const std::string& bytes, uint8_t decimals, char* room) {
  // The bytes behind the field are 0x7F, neither a digit, a sign nor padding, so a reader that
  // runs past the length meets something it can't take for part of a number.
  std::memset(room, 0x7F, kFieldRoomSize);
  // std::string::copy writes no terminator, so the fill starts right behind the last byte of the
  // field.
  bytes.copy(room, kFieldRoomSize);
  FieldValue value;
  GaijiTable gaiji;
  // EXPECT and not ASSERT, as a fatal assertion can't stand in a function that returns a value.
  // After a failure the value still goes back and the caller's own checks run on it.
  EXPECT_TRUE(read_field(typeLetter, reinterpret_cast<const unsigned char*>(room), static_cast<int>(bytes.size()),
                         decimals, TextTables{gaiji}, room, value));
  return value;
}

struct SignCase {
  char typeLetter;
  std::string bytes;
  // Implied decimals: F1 F2 F3 with 1 stands for 12.3, with 2 for 1.23.
  uint8_t decimals;
  std::string text;  // "%f" text of a number, else the label
  // Checked beside the text because the text alone is ambiguous: a blank field also reads as
  // 0.000000, and just the flaw tells it from a real zero.
  ValueFlaw flaw;
};

class SignedZoned : public testing::TestWithParam<SignCase> {};

}  // namespace

TEST_P(SignedZoned, ReadsItsSignOrShowsItsBytes) {
  const SignCase& c = GetParam();
  char room[kFieldRoomSize];
  FieldValue value = read_in_room(c.typeLetter, c.bytes, c.decimals, room);
  EXPECT_EQ(value_text(value), c.text);
  EXPECT_EQ(value.flaw, c.flaw);
}

constexpr ValueFlaw kFine = ValueFlaw::None;
constexpr ValueFlaw kHex = ValueFlaw::UnreadableNumber;
constexpr ValueFlaw kBlank = ValueFlaw::BlankNumber;

// M wants its sign in the first byte, EBCDIC 4E or 60 or ASCII + or -. 60 F1 F2 F3 with one
// decimal is minus, 123, a tenth: -12.3. Blanks may stand between sign and digits (4E 40 F5 is 5),
// but not in place of the sign, and a sign without a digit is unreadable. A field of blanks or
// zero bytes alone is a blank zero.
INSTANTIATE_TEST_SUITE_P(Leading, SignedZoned,
                         testing::Values(SignCase{'M', "\x4E\xF1\xF2\xF3", 0, "123.000000", kFine},
                                         SignCase{'M', "\x60\xF1\xF2\xF3", 1, "-12.300000", kFine},
                                         SignCase{'M', "+123", 0, "123.000000", kFine},
                                         SignCase{'M', "-123", 2, "-1.230000", kFine},
                                         SignCase{'M', "\x4E\x40\xF5", 0, "5.000000", kFine},
                                         SignCase{'M', "\x40\xF1\xF2\xF3", 0, "X'40F1F2F3'", kHex},
                                         SignCase{'M', "\xF1\xF2\xF3\x60", 0, "X'F1F2F360'", kHex},
                                         SignCase{'M', "\x4E\xF1\xF2\xC3", 0, "X'4EF1F2C3'", kHex},
                                         SignCase{'M', "\x60\x40\x40", 0, "X'604040'", kHex},
                                         SignCase{'M', "\x60", 0, "X'60'", kHex},
                                         SignCase{'M', "\x40\x40\x40", 0, "0.000000", kBlank},
                                         SignCase{'M', std::string(3, '\0'), 0, "0.000000", kBlank}),
                         CaseIndexName());

// T is the mirror image, with the sign as last byte: F0 F0 F7 4E with one decimal is 0.7. An ASCII
// sign may follow EBCDIC digits, as in 40 F9 2D. A sign in the middle, a zone sign such as D2, or
// a low half above 9 as in FA makes the field unreadable.
INSTANTIATE_TEST_SUITE_P(Trailing, SignedZoned,
                         testing::Values(SignCase{'T', "\xF1\xF2\x60", 0, "-12.000000", kFine},
                                         SignCase{'T', "\xF0\xF0\xF7\x4E", 1, "0.700000", kFine},
                                         SignCase{'T', "12+", 0, "12.000000", kFine},
                                         SignCase{'T', "\x40\xF9\x2D", 0, "-9.000000", kFine},
                                         SignCase{'T', "\xF1\x60\xF2", 0, "X'F160F2'", kHex},
                                         SignCase{'T', "\xF1\xD2\x60", 0, "X'F1D260'", kHex},
                                         SignCase{'T', "\xF1\xFA\x4E", 0, "X'F1FA4E'", kHex},
                                         SignCase{'T', "\x20\x20", 0, "0.000000", kBlank}),
                         CaseIndexName());

// Y has no byte for its sign: the zone of the first digit holds it, so D1 is minus and 1, C1 plus
// and 1, and F1 or 31 a plain 1. That byte must therefore be a digit, which is why 40 F1 F2 fails
// here although T takes a leading blank.
INSTANTIATE_TEST_SUITE_P(FirstZone, SignedZoned,
                         testing::Values(SignCase{'Y', "\xD1\xF2\xF3", 0, "-123.000000", kFine},
                                         SignCase{'Y', "\xC1\xF2\xF3", 2, "1.230000", kFine},
                                         SignCase{'Y', "\xF1\xF2\xF3", 0, "123.000000", kFine},
                                         SignCase{'Y', "\xD5", 0, "-5.000000", kFine},
                                         SignCase{'Y', "\x31\x32\x33", 0, "123.000000", kFine},
                                         SignCase{'Y', "\xF1\xF2\xD3", 0, "X'F1F2D3'", kHex},
                                         SignCase{'Y', "\x40\xF1\xF2", 0, "X'40F1F2'", kHex},
                                         SignCase{'Y', "\xDA\xF2", 0, "X'DAF2'", kHex},
                                         SignCase{'Y', "\x40\x40", 0, "0.000000", kBlank}),
                         CaseIndexName());

// A value of more digits than a double shows keeps its own digits, as a
// zoned field of them does.
TEST(SignedZoned, LongValuesKeepTheirDigits) {
  char room[kFieldRoomSize];
  for (char letter : {'M', 'T', 'Y'}) {
    // 17 digits, above 2 to the 53rd, where doubles lie 2 apart: an odd number such as
    // 12345678912345677 has no double of its own, so the digits can only come through as text.
    std::string digits = "\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF7";
    // One negative number in three forms: M has 60 in front, T has 60 behind, and Y turns the
    // first F1 into D1, which keeps the digit 1.
    std::string bytes = letter == 'M' ? "\x60" + digits : letter == 'T' ? digits + "\x60" : "\xD1" + digits.substr(1);
    FieldValue value = read_in_room(letter, bytes, 2, room);
    // The digits carry no sign, so the three letters share one expected string.
    EXPECT_EQ(value.digits, "12345678912345677") << letter;
    // Two decimals give a power of ten of -2: 123456789123456.77.
    EXPECT_EQ(value.digitsExponent, -2) << letter;
    // The sign is looked at only where the value is a Number; another kind passes here.
    EXPECT_TRUE(value.number.value < 0 || value.kind != ValueKind::Number) << letter;
  }
}

namespace {

struct FloatCase {
  // The letter decides how the same size of field is read: -118.625 is C2 76 A0 00 under H
  // (exponent 66 - 64 = 2, so 76.A0 in hex) and C2 ED 40 00 under I.
  char typeLetter;
  std::string bytes;
  double value;
};

class FloatField : public testing::TestWithParam<FloatCase> {};

}  // namespace

// The double exactly: sign, magnitude and leading integer.
TEST_P(FloatField, ReadsTheDouble) {
  const FloatCase& c = GetParam();
  char room[kFieldRoomSize];
  // A float carries its own scale, so no decimals are given.
  FieldValue value = read_in_room(c.typeLetter, c.bytes, kNoDecimals, room);
  ASSERT_EQ(value.kind, ValueKind::Number);
  EXPECT_EQ(value.flaw, ValueFlaw::None);
  double read = value.number.value;
  // Compared without tolerance, since rounding to the nearest double is part of what the cases
  // test. Minus zero equals 0.0 here, so this line can't tell the two apart.
  EXPECT_EQ(read, c.value) << std::hexfloat << read << " " << c.value;
  // The cast to int16_t is defined only within its range, so larger values skip the check. Inside
  // it the fraction is dropped towards zero: -118.625 gives -118.
  if (std::fabs(c.value) < 32768) {
    EXPECT_EQ(static_cast<int16_t>(std::trunc(c.value)), value.number.integer);
  }
  // This catches what the comparison above lets through: 80 00 00 00 must show as zero without a
  // minus.
  EXPECT_EQ(value_text(value).front() == '-', c.value < 0);
}

// IBM bytes made by hand: 1.0 = 41100000 and -118.625 = C276A000 as
// published; the others from sign, exponent and fraction.
INSTANTIATE_TEST_SUITE_P(
    Ibm, FloatField,
    testing::Values(FloatCase{'H', std::string("\x41\x10\x00\x00", 4), 1.0},
                    FloatCase{'H', std::string("\xC2\x76\xA0\x00", 4), -118.625},
                    FloatCase{'H', std::string("\x42\x64\x00\x00", 4), 100.0},
                    FloatCase{'H', std::string("\x3F\x10\x00\x00", 4), 1.0 / 256},
                    FloatCase{'H', std::string("\x40\x80\x00\x00", 4), 0.5},
                    FloatCase{'H', std::string("\x41\x01\x00\x00", 4), 1.0 / 16},
                    FloatCase{'H', std::string("\x80\x00\x00\x00", 4), 0.0},
                    FloatCase{'H', std::string("\x45\x00\x00\x00", 4), 0.0},
                    FloatCase{'H', "\x7F\xFF\xFF\xFF", std::ldexp(16777215.0, 4 * 63 - 24)},
                    FloatCase{'H', std::string("\x00\x10\x00\x00", 4), std::ldexp(1.0, -260)},
                    FloatCase{'H', std::string("\x41\x10\x00\x00\x00\x00\x00\x00", 8), 1.0},
                    FloatCase{'H', std::string("\xC2\x76\xA0\x00\x00\x00\x00\x00", 8), -118.625},
                    // 0.1: fraction 1999999999999A, 53 bits, exact.
                    FloatCase{'H', "\x40\x19\x99\x99\x99\x99\x99\x9A", std::ldexp(0x1999999999999AULL * 1.0, -56)},
                    // 56 significant bits: the last three are half of the last kept one, ties to even.
                    FloatCase{'H', std::string("\x41\x80\x00\x00\x00\x00\x00\x04", 8), 8.0},
                    FloatCase{'H', std::string("\x41\x80\x00\x00\x00\x00\x00\x0C", 8), 8.0 + std::ldexp(1.0, -48)},
                    FloatCase{'H', std::string("\x41\x80\x00\x00\x00\x00\x00\x05", 8), 8.0 + std::ldexp(1.0, -49)},
                    FloatCase{'H', std::string("\xC1\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8), -16.0}),
    CaseIndexName());

// IEEE bytes as Python's struct.pack('>f') and ('>d') write them.
INSTANTIATE_TEST_SUITE_P(
    Ieee, FloatField,
    testing::Values(FloatCase{'I', std::string("\x3F\x80\x00\x00", 4), 1.0},
                    FloatCase{'I', std::string("\xC2\xED\x40\x00", 4), -118.625},
                    FloatCase{'I', std::string("\x3D\xCC\xCC\xCD", 4), static_cast<double>(0.1f)},
                    FloatCase{'I', std::string("\x80\x00\x00\x00", 4), 0.0},
                    FloatCase{'I', std::string("\x00\x00\x00\x01", 4), std::ldexp(1.0, -149)},
                    FloatCase{'I', std::string("\x3F\xB9\x99\x99\x99\x99\x99\x9A", 8), 0.1},
                    FloatCase{'I', std::string("\xC1\x2E\x84\x80\x00\x00\x00\x00", 8), -1e6},
                    FloatCase{'I', std::string("\x7F\xEF\xFF\xFF\xFF\xFF\xFF\xFF", 8), 1.7976931348623157e308},
                    FloatCase{'I', std::string("\x41\xF0\x00\x00\x00\x10\x00\x00", 8), 4294967297.0}),
    CaseIndexName());

TEST(FloatField, NoNumberShowsItsBytes) {
  struct Unreadable {
    char typeLetter;
    std::string bytes;
    std::string label;
  };
  // With I, an exponent of all ones is an infinity or a NaN, not a number to show. The last two
  // rows have 3 and 5 bytes, sizes that are neither a single nor a double.
  const Unreadable cases[] = {
      {'I', std::string("\x7F\x80\x00\x00", 4), "X'7F800000'"},
      {'I', std::string("\xFF\x80\x00\x00", 4), "X'FF800000'"},
      {'I', std::string("\x7F\xC0\x00\x00", 4), "X'7FC00000'"},
      {'I', std::string("\x7F\xF0\x00\x00\x00\x00\x00\x01", 8), "X'7FF0000000000001'"},
      {'I', std::string("\x3F\x80\x00", 3), "X'3F8000'"},
      {'H', std::string("\x41\x10\x00\x00\x00", 5), "X'4110000000'"},
  };
  char room[kFieldRoomSize];
  for (const Unreadable& c : cases) {
    FieldValue value = read_in_room(c.typeLetter, c.bytes, kNoDecimals, room);
    EXPECT_EQ(value.flaw, ValueFlaw::UnreadableNumber) << c.label;
    // The label has two hex digits for each byte of the field, so the 5-byte row shows ten and
    // nothing of the fill behind it.
    EXPECT_EQ(value_text(value), c.label);
  }
}
