// Values of a field's own digits: the double nearest to them beyond six
// decimals, for random fields of every number type against the C library's
// reading of the same digits; and the plain decimal text of the digits.
#include "convert/exact_decimal.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdlib>
#include <random>
#include <string>

#include "convert/field_value.h"

namespace {

// The decimal text of digits with the point decimals places from the right.
std::string scaled_text(const std::string& digits, int decimals, bool negative) {
  return std::string(negative ? "-" : "") + digits + "e-" + std::to_string(decimals);
}

}  // namespace

TEST(ExactDecimal, BeyondSixDecimalsEveryNumberFieldIsTheNearestDouble) {
  std::mt19937_64 random(21);
  char room[kFieldRoomSize];
  GaijiTable gaiji;
  for (int round = 0; round < 20000; ++round) {
    char type = "ZPNB"[round % 4];
    auto decimals = static_cast<uint8_t>(7 + random() % 9);  // 7..15: fields to 9, header items to 15
    int count = 1 + static_cast<int>(random() % (type == 'B' ? 18 : 40));
    std::string digits;
    for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + random() % 10);
    bool negative = random() % 2 == 0;
    std::string bytes;
    if (type == 'Z') {
      for (char digit : digits) bytes += static_cast<char>(0xF0 | (digit - '0'));
      if (negative) bytes.back() = static_cast<char>(0xD0 | (bytes.back() & 0x0F));
    } else if (type == 'P') {
      std::string nibbles = (digits.size() % 2 == 0 ? "0" : "") + digits;
      for (size_t i = 0; i + 1 < nibbles.size(); i += 2)
        bytes += static_cast<char>((nibbles[i] - '0') << 4 | (nibbles[i + 1] - '0'));
      bytes += static_cast<char>((nibbles.back() - '0') << 4 | (negative ? 0xD : 0xC));
    } else if (type == 'N') {
      bytes = (negative ? "-" : "") + digits;
    } else {
      uint64_t magnitude = std::strtoull(digits.c_str(), nullptr, 10);
      uint64_t bits = negative ? ~magnitude + 1 : magnitude;
      for (int shift = 56; shift >= 0; shift -= 8) bytes += static_cast<char>(bits >> shift);
      if (negative && magnitude == 0) negative = false;
    }
    FieldValue value;
    ASSERT_TRUE(read_field(type, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                           decimals, TextTables{gaiji}, room, value));
    ASSERT_EQ(value.kind, ValueKind::Number) << type << ' ' << digits;
    double expected = std::strtod(scaled_text(digits, decimals, negative).c_str(), nullptr);
    ASSERT_EQ(value.number.value, expected) << type << ' ' << digits << " decimals " << int(decimals);
  }
}

// A value past the double's range is the largest double of its sign, one
// below its smallest is 0, whatever decimals bring the point back: 321 nines
// at nine decimals are about 1e311.
TEST(ExactDecimal, ValuesPastTheDoublesRangeAreItsLargestOrZero) {
  const std::string nines = std::string(160, '\x99') + '\x9C';
  const std::string negativeNines = std::string(160, '\x99') + '\x9D';
  struct Case {
    char type;
    std::string bytes;
    double expected;
  } const cases[] = {
      {'P', nines, DBL_MAX},     {'P', negativeNines, -DBL_MAX}, {'N', "1e400", DBL_MAX},
      {'N', "-1e400", -DBL_MAX}, {'N', "1e-400", 0.0},
  };
  char room[kFieldRoomSize];
  GaijiTable gaiji;
  for (const Case& c : cases) {
    FieldValue value;
    ASSERT_TRUE(read_field(c.type, reinterpret_cast<const unsigned char*>(c.bytes.data()),
                           static_cast<int>(c.bytes.size()), 9, TextTables{gaiji}, room, value));
    ASSERT_EQ(value.kind, ValueKind::Number) << c.type << ' ' << c.expected;
    EXPECT_EQ(value.number.value, c.expected) << c.type << ' ' << c.expected;
  }
}

TEST(ExactDecimal, PlainTextPlacesThePoint) {
  struct Case {
    const char* digits;
    long exponent;
    bool negative;
    const char* text;
  };
  for (const Case& c : {Case{"12345678901234567", -2, false, "123456789012345.67"}, Case{"123", -5, true, "-0.00123"},
                        Case{"12", 3, false, "12000"}, Case{"5", 0, false, "5"}, Case{"", 4, false, "0"},
                        Case{"123", -3, false, "0.123"}}) {
    char text[kMaxPlainText];
    int length = write_plain_decimal(c.digits, c.exponent, c.negative, text);
    EXPECT_EQ(std::string(text, static_cast<size_t>(length)), c.text);
  }
  char text[kMaxPlainText];
  EXPECT_EQ(write_plain_decimal("1", 600, false, text), -1);  // longer than a field's text
}
