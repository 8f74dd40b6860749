// The number path without text against the plain path: for every value, the
// cell decided from the value must be the cell decided from its "%f" text,
// to the bit (kind, format byte, value), however long that text is.
#include "convert/fixed_number.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "convert/field_value.h"
#include "convert/number_text.h"
#include "sheet/cell_decision.h"
#include "support/plain_reading.h"

namespace {

// The cell decided from a value through read_fixed_number, which must be
// the cell of its "%f" text; false where read_fixed_number does not answer.
bool decide_number_value(double value, uint8_t decimals, char formatLetter, const CellSettings& settings, Cell& cell) {
  NumberText number;
  if (!read_fixed_number(value, number)) return false;
  cell = decide_number(number, false, decimals, formatLetter, settings);
  return true;
}

const char kFormatLetters[] = {'V', 'F', 'E', '\\', '%', ',', '+', 'G', 'L'};
const uint8_t kDecimals[] = {0, 2, 9, 15, kNoDecimals};

CellSettings settings_of(int bits) { return CellSettings{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0}; }

uint64_t bits_of(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

bool covered(double value) {
  double magnitude = std::fabs(value);
  if (std::isinf(magnitude) || magnitude == std::trunc(magnitude)) return true;
  return magnitude < 8589934592.0;
}

// Checks one value under one format and setting; returns false on the first
// difference, which it reports.
bool same_cell(double value, uint8_t decimals, char letter, const CellSettings& settings) {
  char text[kFieldBufferSize];
  write_fixed_text(value, text, sizeof text);
  std::string printed = text;
  Cell plain;
  bool plainDecided = decide_number_cell(text, decimals, letter, settings, plain);
  // A text longer than a number text may be (1e94 and more) is the cell its
  // digits read as: the value gives that cell, never a refusal.
  if (!plainDecided) {
    plain = decide_number(read_cell_number(text), false, decimals, letter, settings);
    plainDecided = std::strlen(text) > kMaxNumberText;
  }
  Cell fast;
  bool fastDecided = decide_number_value(value, decimals, letter, settings, fast);
  if (!fastDecided) {
    EXPECT_FALSE(covered(value)) << printed << " is not read without its text";
    return !covered(value);
  }
  bool same = plainDecided && plain.kind == fast.kind && plain.format == fast.format &&
              bits_of(plain.value) == bits_of(fast.value);
  EXPECT_TRUE(same) << "value " << printed << " (" << std::hexfloat << value << std::defaultfloat << ") letter "
                    << letter << " decimals " << int(decimals) << ": plain kind " << int(plain.kind) << " "
                    << plain.value << ", fast kind " << int(fast.kind) << " " << fast.value;
  return same;
}

bool same_everywhere(double value) {
  for (int bits = 0; bits < 8; ++bits)
    for (char letter : kFormatLetters)
      for (uint8_t decimals : kDecimals)
        if (!same_cell(value, decimals, letter, settings_of(bits))) return false;
  return true;
}

std::vector<double> edge_values() {
  std::vector<double> values = {
      0.0, 1.0, 0.5, 1.5, 2.5, 0.1, 0.9999995, 0.99999949999999, 9.9999995, 123.45, 1e-6, 1e-7, 5e-7,
      4.9999999e-7, 5.0000001e-7, 1.0 / 128, 3.0 / 128, 1.0 / 64 + 1.0 / 2097152, 0.0000015, 0.0000025,
      32767.0, 32767.5, 32768.0, 32766.9999999, 65535.0, 65536.0, 65537.0, 98303.0, 4294967295.0, 4294967296.0,
      4294967296.0 + 32767, 4294967296.0 + 32768, 1e15 + 0.3, 999999999999999.0, 1e16, 8589934591.75,
      8589934591.9999995, 8589934592.0, 8589934592.5, 9007199254740991.0, 9007199254740992.0,
      9007199254740994.0, 9223372036854775808.0, 18446744073709549568.0, 18446744073709551616.0, 1e20, 1e93,
      1e100, 1e300, DBL_MAX, DBL_MIN, DBL_TRUE_MIN, HUGE_VAL, 1e-300};
  size_t count = values.size();
  for (size_t i = 0; i < count; ++i) {
    values.push_back(-values[i]);
    values.push_back(std::nextafter(values[i], 0.0));
    values.push_back(std::nextafter(values[i], HUGE_VAL));
  }
  return values;
}

TEST(FixedNumber, EdgeValuesGiveTheCellsOfTheirText) {
  for (double value : edge_values()) EXPECT_TRUE(same_everywhere(value)) << value;
}

TEST(FixedNumber, TiesAtTheSeventhDecimalRoundToEven) {
  // 1/128 = 0.0078125 prints as 0.007812, 3/128 = 0.0234375 as 0.023438.
  NumberText number;
  ASSERT_TRUE(read_fixed_number(1.0 / 128, number));
  EXPECT_EQ(number.value, 0.007812);
  ASSERT_TRUE(read_fixed_number(3.0 / 128, number));
  EXPECT_EQ(number.value, 0.023438);
}

TEST(FixedNumber, IntegerPartWrapsAsTheTextReaderWrapsIt) {
  NumberText number;
  ASSERT_TRUE(read_fixed_number(4294967296.0 + 7, number));  // 2^32 + 7: low bits 7
  EXPECT_EQ(number.integer, 7);
  ASSERT_TRUE(read_fixed_number(-98303.0, number));  // low 16 bits 0x7FFF, negated
  EXPECT_EQ(number.integer, -32767);
  ASSERT_TRUE(read_fixed_number(-0.0, number));
  EXPECT_TRUE(std::signbit(number.value));
}

// Values as the field decoders make them: random digits of every length, with
// every scaling.
std::vector<unsigned char> random_bytes(std::mt19937_64& random, size_t length) {
  std::vector<unsigned char> bytes(length);
  for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(random());
  return bytes;
}

double random_field_value(std::mt19937_64& random) {
  size_t length = 1 + random() % (random() % 4 == 0 ? kMaxFieldLength : 12);
  std::vector<unsigned char> bytes = random_bytes(random, length);
  auto decimals = static_cast<uint8_t>(random() % 17);
  if (decimals == 16) decimals = kNoDecimals;
  return random() % 2 ? zoned_value(bytes.data(), int(length), decimals)
                      : packed_value(bytes.data(), int(length), decimals);
}

double random_double(std::mt19937_64& random) {
  switch (random() % 4) {
    case 0: {
      double value;
      uint64_t bits = random();
      std::memcpy(&value, &bits, sizeof value);
      return std::isfinite(value) ? value : 0.0;
    }
    case 1:
      return std::ldexp(static_cast<double>(random() >> 11), int(random() % 80) - 60);
    case 2:
      return static_cast<double>(static_cast<int64_t>(random()) >> (random() % 64));
    default:
      return random_field_value(random);
  }
}

TEST(FixedNumber, RandomValuesGiveTheCellsOfTheirText) {
  std::mt19937_64 random(20261220);
  int failures = 0;
  for (int i = 0; i < 300000 && failures < 5; ++i) {
    double value = random_double(random);
    char letter = kFormatLetters[random() % std::size(kFormatLetters)];
    uint8_t decimals = kDecimals[random() % std::size(kDecimals)];
    if (!same_cell(value, decimals, letter, settings_of(int(random() % 8)))) ++failures;
  }
}

// The value of digits scaled by decimals, as the double readers give it for
// the same field: the magnitude as an 8-byte binary integer, whose digits
// binary_value adds up as a zoned field's.
double digits_value(const DecimalDigits& digits, uint8_t decimals) {
  unsigned char bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(digits.magnitude >> (56 - 8 * i));
  double value = binary_value(bytes, 8, decimals, false);
  return digits.negative ? -1.0 * value : value;
}

// A field read as a whole number must give what its double gives, where
// it answers at all: same reading bit for bit, and an answer for every
// quotient below 10^8 with at most 6 decimals.
bool same_scaled(uint64_t magnitude, uint8_t decimals, bool negative) {
  DecimalDigits digits{magnitude, negative};
  NumberText scaled;
  bool answered = read_scaled_fixed_number(magnitude, decimals, negative, scaled);
  int places = decimals == kNoDecimals ? 0 : decimals;
  double quotient = static_cast<double>(magnitude) / std::pow(10.0, places);
  bool expected = magnitude < (uint64_t{1} << 53) && (places == 0 || (places <= 6 && quotient < 1e8));
  EXPECT_EQ(answered, expected) << magnitude << " decimals " << places;
  if (!answered) return answered == expected;
  NumberText plain;
  EXPECT_TRUE(read_fixed_number(digits_value(digits, decimals), plain));
  bool same = scaled.integer == plain.integer && bits_of(scaled.value) == bits_of(plain.value);
  EXPECT_TRUE(same) << (negative ? "-" : "") << magnitude << " decimals " << places << ": " << scaled.value
                    << " against " << plain.value;
  return same;
}

TEST(FixedNumber, WholeNumbersScaledReadAsTheirValues) {
  const uint64_t edges[] = {0, 1, 5, 9, 10, 32767, 32768, 65535, 65536, 99999999, 100000000, 4294967295,
                            4294967296, 99999999999999, 100000000000000, 999999999999999, 9007199254740991,
                            9007199254740992};
  const uint8_t decimals[] = {0, 1, 2, 3, 5, 6, 7, 9, kNoDecimals};
  for (uint64_t edge : edges)
    for (uint64_t magnitude : {edge, edge + 1, edge > 0 ? edge - 1 : 0})
      for (uint8_t places : decimals)
        for (bool negative : {false, true}) ASSERT_TRUE(same_scaled(magnitude, places, negative));
  std::mt19937_64 random(53);
  for (int i = 0; i < 200000; ++i) {
    uint64_t magnitude = random() >> (random() % 64);
    if (!same_scaled(magnitude, decimals[random() % std::size(decimals)], random() % 2 == 0)) break;
  }
}

// Each digit reader gives the digits the double readers add up, or nothing.
TEST(FieldDigits, AreTheDigitsOfTheFieldValue) {
  std::mt19937_64 random(15);
  for (int i = 0; i < 30000; ++i) {
    int length = 1 + static_cast<int>(random() % 18);
    std::vector<unsigned char> bytes = random_bytes(random, static_cast<size_t>(length));
    if (i % 3 == 2) {
      for (unsigned char& byte : bytes) byte = "0123456789  \t-+.e0"[byte % 19];
    }
    char text[kFieldBufferSize] = {};
    std::memcpy(text, bytes.data(), bytes.size());
    DecimalDigits digits;
    const char type = "ZPN"[i % 3];
    bool read = type == 'Z' ? zoned_digits(bytes.data(), length, digits)
              : type == 'P' ? packed_digits(bytes.data(), length, digits)
                            : jis_digits(bytes.data(), length, digits);
    if (type == 'Z') {
      ASSERT_EQ(read, length <= 15);
    } else if (type == 'P') {
      ASSERT_EQ(read, length <= 8);
    }
    if (!read) continue;
    for (uint8_t places : {uint8_t{0}, uint8_t{2}, uint8_t{7}, kNoDecimals}) {
      double plain = plain_number_value(type, std::string(text, static_cast<size_t>(length)), places);
      ASSERT_EQ(bits_of(digits_value(digits, places)), bits_of(plain)) << type << " " << std::string(text, length);
    }
  }
}

}  // namespace
