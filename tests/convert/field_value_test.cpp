#include "convert/field_value.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <random>
#include <string>

#include "convert/ebcdic_table.h"
#include "support/console_capture.h"
#include "support/plain_reading.h"

namespace {

// Tests that call converted themselves leave text empty, because only the parameterised test
// compares against it.
struct Field {
  char typeLetter;
  std::string bytes;
  uint8_t decimals;
  std::string text;  // the value_text of its reading
};

// What read_field makes of the field (value_text), its text terminated in
// the room.
std::string converted(const Field& field, const GaijiTable& gaiji = {}) {
  char room[kFieldRoomSize];
  std::memset(room, 0x7F, sizeof room);
  field.bytes.copy(room, sizeof room);
  FieldValue value;
  const auto* bytes = reinterpret_cast<const unsigned char*>(room);
  EXPECT_TRUE(read_field(field.typeLetter, bytes, static_cast<int>(field.bytes.size()), field.decimals,
                         TextTables{gaiji}, room, value));
  if (value.kind != ValueKind::Number) {
    EXPECT_EQ(value.text, room);
    EXPECT_EQ(value.length, static_cast<int>(std::strlen(room)));
  }
  return value_text(value);
}

// The longest result is that of -DBL_MAX: a sign, 309 digits, the point and six decimals, 317
// characters before the terminator.
std::string printf_text(double value) {
  char text[kMaxFixedTextLength + 1];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

// Shows a case in failure messages as its letter, bytes and decimals.
void PrintTo(const Field& field, std::ostream* out) {
  *out << field.typeLetter << " [";
  // The unsigned type keeps a byte such as F1 from being sign-extended to fffffff1, and int makes
  // it print as a number, not as a character.
  for (unsigned char byte : field.bytes) *out << ' ' << std::hex << int(byte);
  *out << " ] " << std::dec << int(field.decimals);
}

class ConvertField : public testing::TestWithParam<Field> {};

// A test name may hold only letters, digits and underscores, so the bytes stay out of it. The
// index counts from 0 within one table and keeps names unique: the third packed case is P2.
std::string case_name(const testing::TestParamInfo<Field>& info) {
  return std::string(1, info.param.typeLetter) + std::to_string(info.index);
}

// The EBCDIC bytes of a JIS8 number text (digits, signs, letters, blanks).
std::string to_ebcdic(std::string text) {
  for (char& c : text) {
    for (int code = 0x40; code < 256; ++code) {  // the blank 40, not a control code
      if (EbcdicTable[static_cast<size_t>(code)] == static_cast<unsigned char>(c)) {
        c = static_cast<char>(code);
        break;
      }
    }
  }
  return text;
}

// A number text as an edited picture or a report may print it, now and then
// one digit or sign off: blanks, a sign before or after, digits grouped by
// commas (not always in threes), a point.
std::string edited_number_text(std::mt19937_64& random) {
  std::string digits = std::to_string(random() % 100000000000ull);
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0 && random() % 8 != 0) text += ',';
    text += digits[i];
  }
  if (random() % 2) text += "." + std::to_string(random() % 1000);
  const char* signs[] = {"", "-", "+", "CR", "DB", " -"};
  std::string sign = signs[random() % 6];
  if (random() % 5 == 0) text = (random() % 2 ? "$" : "\\") + text;
  text = random() % 3 == 0 ? sign + text : text + sign;
  return std::string(random() % 4, ' ') + text + std::string(random() % 3, ' ');
}

}  // namespace

TEST_P(ConvertField, GivesItsText) { EXPECT_EQ(converted(GetParam()), GetParam().text); }

// The high half of the last byte is the sign, and only D is negative here: F1 F2 D3 is -123, while
// C3, F3 and B3 end a positive 123. Other bytes count by their low half, so 31 32 33 also reads
// 123 and a blank 40 is a zero digit. D0 alone keeps its sign and prints as -0.
INSTANTIATE_TEST_SUITE_P(
    Zoned, ConvertField,
    testing::Values(Field{'Z', "\xF1\xF2\xD3", 0, "-123.000000"}, Field{'Z', "\xF1\xF2\xD3", 1, "-12.300000"},
                    Field{'Z', "\xF1\xF2\xC3", 0, "123.000000"}, Field{'Z', "\xF1\xF2\xF3", 0, "123.000000"},
                    Field{'Z', "\xF1\xF2\xB3", 0, "123.000000"}, Field{'Z', "\xF1\xF2\xF3", kNoDecimals, "123.000000"},
                    Field{'Z', "\x40\x40\x40", 0, "0.000000"}, Field{'Z', "\x40\xF2", 0, "2.000000"},
                    Field{'Z', "\x31\x32\x33", 0, "123.000000"}, Field{'Z', "\xF1\xF2\xF3\xF4\xF5", 2, "123.450000"},
                    Field{'Z', "\xF5", 6, "0.000005"}, Field{'Z', "\xD0", 0, "-0.000000"}),
    case_name);

// The last half-byte is the sign. B and D are negative, and A, C, E and F positive, so B differs
// here from its zoned meaning. 01 23 45 6C holds the digits 0123456, which three decimals make
// 123.456.
INSTANTIATE_TEST_SUITE_P(
    Packed, ConvertField,
    testing::Values(Field{'P', "\x12\x3C", 0, "123.000000"}, Field{'P', "\x12\x3B", 0, "-123.000000"},
                    Field{'P', "\x12\x3D", 2, "-1.230000"}, Field{'P', "\x5C", 0, "5.000000"},
                    Field{'P', "\x5D", 0, "-5.000000"}, Field{'P', "\x12\x3F", 0, "123.000000"},
                    Field{'P', "\x12\x3A", 0, "123.000000"}, Field{'P', "\x12\x3E", 0, "123.000000"},
                    Field{'P', "\x01\x23\x45\x6C", 3, "123.456000"}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    JisNumber, ConvertField,
    testing::Values(Field{'N', "  -12.5", 1, "-1.250000"}, Field{'N', "    ", 0, "0.000000"},
                    Field{'N', "12.5", kNoDecimals, "12.500000"}, Field{'N', "\t7E2", 2, "7.000000"},
                    Field{'N', "X12", 0, "X12"}, Field{'N', "", 0, "0.000000"},
                    // Signs after the digits, as edited pictures and reports print them.
                    Field{'N', "12-", 0, "-12.000000"}, Field{'N', "  12+ ", 0, "12.000000"},
                    Field{'N', "12.50CR", 0, "-12.500000"}, Field{'N', "7DB", 1, "-0.700000"},
                    Field{'N', "1e2-", 0, "-100.000000"},
                    // Digits grouped in threes are the number they group.
                    Field{'N', "1,234", 0, "1234.000000"}, Field{'N', " 1,234,567.89", 0, "1234567.890000"},
                    Field{'N', "1,234-", 0, "-1234.000000"}, Field{'N', "-12,345", 2, "-123.450000"},
                    // Anything else stays its own label.
                    Field{'N', "12,34", 0, "12,34"}, Field{'N', "1234,567", 0, "1234,567"},
                    Field{'N', "1,234e2", 0, "1,234e2"}, Field{'N', "-12CR", 0, "-12CR"},
                    Field{'N', "12 CR", 0, "12 CR"}, Field{'N', "12cr", 0, "12cr"}, Field{'N', "CR", 0, "CR"},
                    Field{'N', "$12", 0, "$12"}, Field{'N', ",123", 0, ",123"}),
    case_name);

// R: the number an edited picture prints in EBCDIC; bytes that are no
// number show in hexadecimal.
INSTANTIATE_TEST_SUITE_P(
    Edited, ConvertField,
    testing::Values(Field{'R', to_ebcdic("  1,234.56-"), 0, "-1234.560000"},
                    Field{'R', to_ebcdic("-00012.34"), 0, "-12.340000"},
                    Field{'R', to_ebcdic("+00012"), 0, "12.000000"},
                    Field{'R', "\x5B\xF1\x6B\xF2\xF3\xF4\x4B\xF5\xF0\xC3\xD9", 0, "-1234.500000"},
                    Field{'R', to_ebcdic("   $12.00DB"), 0, "-12.000000"},
                    Field{'R', to_ebcdic("  12.34  "), 0, "12.340000"},
                    Field{'R', to_ebcdic("0001234"), 2, "12.340000"}, Field{'R', to_ebcdic("12-"), 1, "-1.200000"},
                    Field{'R', "\x40\x40\x40", 0, "0.000000"}, Field{'R', "\xC1\xC2\xC3", 0, "X'C1C2C3'"},
                    Field{'R', to_ebcdic("12 34"), 0, "X'F1F240F3F4'"}, Field{'R', to_ebcdic("$-12"), 0, "X'E060F1F2'"},
                    Field{'R', "\xF1\xF2", 0, "12.000000"}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    Text, ConvertField,
    testing::Values(Field{'E', "\xC1\x40\xF1", 0, "A 1"}, Field{'E', "", 0, ""},
                    Field{'J', "\xA4\xA2\x40\x40", 0, "\x82\xA0\x81\x40"}, Field{'K', "\x82\xA0xy", 9, "\x82\xA0xy"},
                    Field{'K', std::string("a\0b", 3), 0, "a b"}, Field{'E', std::string("\xC1\0\xC2", 3), 0, "A B"},
                    Field{'K', "\x8E\x78\x93", 0, "\x8E\x78 "}, Field{'E', "\xC1\x05\x25", 0, "A\t\n"},
                    Field{'J', "\xB0\xA1\x41\xA1\xB0\xA2", 0, "\x88\x9F\x81\xAC\x88\xA0"},
                    Field{'J', std::string("\xB0\xA1\0\0", 4), 0, "\x88\x9F\x81\x40"}),
    case_name);

// The bytes are big-endian, in two's complement for B. CF C7 is 53191 as U, and 53191 - 65536 =
// -12345 as B, so two decimals give -123.45. The last case is not zero itself: 1 at nine decimals
// is below the six places printed.
INSTANTIATE_TEST_SUITE_P(
    Binary, ConvertField,
    testing::Values(Field{'B', "\x30\x39", 2, "123.450000"}, Field{'B', "\xCF\xC7", 2, "-123.450000"},
                    Field{'U', "\xCF\xC7", 0, "53191.000000"}, Field{'B', "\x07\x5B\xCD\x15", 2, "1234567.890000"},
                    Field{'B', "\xF8\xA4\x32\xEB", 2, "-1234567.890000"},
                    Field{'U', std::string("\0\5", 2), 6, "0.000005"}, Field{'B', "\xFF\xFF", kNoDecimals, "-1.000000"},
                    Field{'B', std::string(1, '\0'), 0, "0.000000"},
                    Field{'U', std::string(7, '\0') + "\x01", 9, "0.000000"}),
    case_name);

// The smallest and largest values of every width, and -1 and 0. Beyond 2^53
// the values are those of a zoned field with the same digits: the largest
// signed 8-byte value and the smallest print as zoned 9223372036854775807
// and -9223372036854775808 do.
TEST(BinaryValue, EdgesOfEveryWidth) {
  struct Width {
    int bytes;
    const char* unsignedMax;
    const char* signedMax;
    const char* signedMin;
  };
  // Up to 6 bytes each value is exact in a double. At 7 bytes 2^56 - 1 already prints as 2^56, and
  // the signed 8-byte limits print 2048 away from 2^63, one step of a double there, so a plain
  // conversion from a 64-bit integer would not match.
  for (Width w : {Width{1, "255", "127", "-128"}, {2, "65535", "32767", "-32768"},
                  {3, "16777215", "8388607", "-8388608"}, {4, "4294967295", "2147483647", "-2147483648"},
                  {5, "1099511627775", "549755813887", "-549755813888"},
                  {6, "281474976710655", "140737488355327", "-140737488355328"},
                  {7, "72057594037927936", "36028797018963968", "-36028797018963968"},
                  {8, "18446744073709551616", "9223372036854777856", "-9223372036854777856"}}) {
    auto size = static_cast<size_t>(w.bytes);
    std::string ones(size, '\xFF'), zeros(size, '\0');
    // For one byte, substr(1) of a one-character string is empty, which leaves 7F and 80 alone as
    // the limits.
    std::string signedMax = "\x7F" + ones.substr(1), signedMin = "\x80" + zeros.substr(1);
    std::string fraction = ".000000";
    EXPECT_EQ(converted({'U', ones, 0, ""}), w.unsignedMax + fraction) << w.bytes;
    EXPECT_EQ(converted({'U', zeros, 0, ""}), "0" + fraction) << w.bytes;
    EXPECT_EQ(converted({'B', signedMax, 0, ""}), w.signedMax + fraction) << w.bytes;
    EXPECT_EQ(converted({'B', signedMin, 0, ""}), w.signedMin + fraction) << w.bytes;
    EXPECT_EQ(converted({'B', ones, 0, ""}), "-1" + fraction) << w.bytes;
    EXPECT_EQ(converted({'B', zeros, 0, ""}), "0" + fraction) << w.bytes;
  }
}

// A binary field's value is bit for bit that of the zoned field holding its
// decimal digits, whatever the decimals, also where a double cannot hold
// every integer.
TEST(BinaryValue, IsTheZonedValueOfItsDigits) {
  std::mt19937_64 random(16);
  for (int round = 0; round < 2000; ++round) {
    // The random shift spreads the values over all lengths instead of leaving nearly all near
    // 2^64. Only a shift of 0 can leave the top bit set, so about one round in 128 is negative.
    uint64_t bits = random() >> (random() % 64);
    auto decimals = static_cast<uint8_t>(random() % 10);
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
    bool negative = (bits >> 63) != 0;
    // The magnitude is formed in unsigned arithmetic, which also holds for the smallest value,
    // 2^63, where negating a signed integer would overflow.
    std::string digits = std::to_string(negative ? ~bits + 1 : bits);
    std::string zoned;
    for (char digit : digits) zoned += static_cast<char>(0xF0 | (digit - '0'));
    // The sign replaces the high half of the last digit only: -12 becomes F1 D2.
    if (negative) zoned.back() = static_cast<char>(0xD0 | (digits.back() - '0'));
    const auto* zonedBytes = reinterpret_cast<const unsigned char*>(zoned.data());
    double asZoned = zoned_value(zonedBytes, static_cast<int>(zoned.size()), decimals);
    ASSERT_EQ(binary_value(bytes, 8, decimals, true), asZoned) << bits;
    // With the top bit set, the unsigned reading is a different number, so it is compared only for
    // the others.
    if (!negative) {
      ASSERT_EQ(binary_value(bytes, 8, decimals, false), asZoned) << bits;
    }
  }
}

TEST(BinaryValue, LongerInputCountsItsLastEightBytes) {
  // The leading 12 34 falls outside the last eight bytes, which end in 01 00 and give 256.
  const unsigned char bytes[] = {0x12, 0x34, 0, 0, 0, 0, 0, 0, 0x01, 0x00};
  EXPECT_EQ(binary_value(bytes, 10, 0, false), 256.0);
  EXPECT_EQ(binary_value(bytes, 0, 0, true), 0.0);
}

// Bytes that are no number: a digit nibble above 9, or a packed sign nibble
// that is a digit. They give their hexadecimal text whatever the decimals.
INSTANTIATE_TEST_SUITE_P(
    Unreadable, ConvertField,
    testing::Values(Field{'Z', "\xF1\x4B\xF2\xC3", 2, "X'F14BF2C3'"}, Field{'Z', "\xFA\xC1", 0, "X'FAC1'"},
                    Field{'Z', "\xD1\xF2", 0, "X'D1F2'"}, Field{'Z', "\xA1\xB2\xE3", 0, "X'A1B2E3'"},
                    Field{'Z', "\xF1\xF2\xCF", 0, "X'F1F2CF'"}, Field{'P', "\x40\x40\x40\x40", 0, "X'40404040'"},
                    Field{'P', "\x1A\x2C", 0, "X'1A2C'"}, Field{'P', "\x12\x34", 1, "X'1234'"},
                    Field{'P', std::string("\0\0\0", 3), 0, "X'000000'"}, Field{'P', "\xF2\x3C", 0, "X'F23C'"},
                    Field{'P', "\x09", 0, "X'09'"}, Field{'P', "\xC0", 0, "X'C0'"}),
    case_name);

// What a reading says its text stands in for.
TEST(ConvertField, FlawsOfTheText) {
  struct Case {
    char typeLetter;
    std::string bytes;
    ValueFlaw flaw;
  };
  for (const Case& c :
       {Case{'J', "\xB0\xA1\xFF\xFF", ValueFlaw::UnmappedKanji},
        Case{'J', std::string("\xB0\xA1\0\0\x40\x40", 6), ValueFlaw::None}, Case{'J', "\xB0\xA1\xB0", ValueFlaw::None},
        Case{'P', "\x40\x40", ValueFlaw::UnreadableNumber}, Case{'Z', "\xF1\x4B", ValueFlaw::UnreadableNumber},
        Case{'Z', "\x40\x40", ValueFlaw::BlankNumber}, Case{'P', "\x12\x3C", ValueFlaw::None},
        Case{'N', "\xFF\xFF", ValueFlaw::UnreadableNumber}, Case{'N', "  ", ValueFlaw::BlankNumber},
        Case{'E', std::string("\0\x15", 2), ValueFlaw::None},
        Case{'E', std::string("\0\xFF", 2), ValueFlaw::UnassignedEbcdic}, Case{'K', "\xFF", ValueFlaw::None},
        Case{'R', "\xC1", ValueFlaw::UnreadableNumber}, Case{'R', "\x40\x40", ValueFlaw::BlankNumber},
        // Control characters are kept and counted; a byte without one counts first.
        Case{'E', "\xC1\x05\x25\x12", ValueFlaw::ControlCharacter}, Case{'E', "\x05\xFF", ValueFlaw::UnassignedEbcdic},
        // A K text that ends on a first byte: the half is a blank.
        Case{'K', "\x8E\x78\x93", ValueFlaw::CutCharacter}, Case{'K', "\x8E\x78\xB1", ValueFlaw::None}}) {
    char room[kFieldRoomSize] = {};
    FieldValue value;
    GaijiTable gaiji;
    ASSERT_TRUE(read_field(c.typeLetter, reinterpret_cast<const unsigned char*>(c.bytes.data()),
                           static_cast<int>(c.bytes.size()), kNoDecimals, TextTables{gaiji}, room, value));
    EXPECT_EQ(value.flaw, c.flaw) << c.typeLetter << ' ' << c.bytes.size();
  }
}

// A decimals digit over a text that holds its point scales it again: the
// reading stays, and the cell is counted.
TEST(ConvertField, DecimalsOverAWrittenPointAreCounted) {
  struct Case {
    std::string bytes;
    uint8_t decimals;
    std::string text;
    ValueFlaw flaw;
  };
  for (const Case& c :
       {Case{"28224887.68", 2, "282248.876800", ValueFlaw::PointAndDecimals},
        Case{"1,234.5-", 1, "-123.450000", ValueFlaw::PointAndDecimals}, Case{"12.5", 0, "12.500000", ValueFlaw::None},
        Case{"12.5", kNoDecimals, "12.500000", ValueFlaw::None}, Case{"1234", 2, "12.340000", ValueFlaw::None},
        Case{"1e2", 2, "1.000000", ValueFlaw::None}}) {
    char room[kFieldRoomSize] = {};
    FieldValue value;
    GaijiTable gaiji;
    ASSERT_TRUE(read_field('N', reinterpret_cast<const unsigned char*>(c.bytes.data()),
                           static_cast<int>(c.bytes.size()), c.decimals, TextTables{gaiji}, room, value));
    EXPECT_EQ(value_text(value), c.text) << c.bytes;
    EXPECT_EQ(value.flaw, c.flaw) << c.bytes;
  }
}

// The hexadecimal text of a long field is cut so that a label holds it: 118
// bytes show whole, a longer field its first 117 bytes and "...".
TEST(Convert, UnreadableTextFitsALabel) {
  auto digits = [](int bytes) {
    std::string text;
    for (int i = 0; i < bytes; ++i) text += "FA";
    return text;
  };
  // 118 bytes take 236 digits and the three characters of X'', 239 in all. With 119 bytes it would
  // be 241, over the 240 that the cut form of 117 bytes, dots included, fills exactly.
  EXPECT_EQ(converted({'Z', std::string(118, '\xFA'), 0, ""}), "X'" + digits(118) + "'");
  EXPECT_EQ(converted({'P', std::string(119, '\xFA'), 0, ""}), "X'" + digits(117) + "...'");
  std::string longest = converted({'Z', std::string(kMaxFieldLength, '\xFA'), 0, ""});
  EXPECT_EQ(longest, "X'" + digits(117) + "...'");
  EXPECT_EQ(longest.size(), 240u);
}

TEST(Convert, NumberFieldIsReadOnlyUpToItsLength) {
  // The characters after the second would each change the number if the reader went past the
  // length: 12345, 12.45 or 12e45 in place of 12.
  for (const char* bytes : {"12345", "12.45", "12e45"}) {
    char room[kFieldRoomSize] = {};
    FieldValue value;
    GaijiTable gaiji;
    ASSERT_TRUE(read_field('N', reinterpret_cast<const unsigned char*>(bytes), 2, 0, TextTables{gaiji}, room, value));
    EXPECT_EQ(value_text(value), "12.000000") << bytes;
  }
}

TEST(Convert, SGivesAnEmptyText) {
  // The room starts with other bytes, so the empty text has to be made by read_field.
  char room[kFieldRoomSize] = "\xC1\xC2xyz";
  FieldValue value;
  GaijiTable gaiji;
  ASSERT_TRUE(read_field('S', reinterpret_cast<const unsigned char*>(room), 2, 0, TextTables{gaiji}, room, value));
  EXPECT_EQ(value.kind, ValueKind::Text);
  EXPECT_STREQ(value.text, "");
}

TEST(Convert, UnknownTypeIsReported) {
  struct Case {
    char letter;
    const char* message;
  };
  // Letters are case-sensitive, so e is unknown although E is a type. The message shows the letter
  // and its code in hexadecimal, Q being 51.
  for (Case c : {Case{'Q', "エラー：function(convert())で未定義のtype[ Q :51x ]があります\n"},
                 {'e', "エラー：function(convert())で未定義のtype[ e :65x ]があります\n"},
                 {' ', "エラー：function(convert())で未定義のtype[   :20x ]があります\n"}}) {
    // A new capture for each case keeps the earlier messages out of the comparison.
    ConsoleCapture capture;
    char room[kFieldRoomSize] = "\xF1\xF2";
    FieldValue value;
    GaijiTable gaiji;
    EXPECT_FALSE(
        read_field(c.letter, reinterpret_cast<const unsigned char*>(room), 2, 0, TextTables{gaiji}, room, value));
    EXPECT_EQ(capture.text(), c.message);
    // A refused type leaves the caller's bytes as they were.
    EXPECT_STREQ(room, "\xF1\xF2");
  }
}

// The scaling multiplies by 0.1 once per place; dividing would give other doubles.
TEST(NumberValues, ScaleByRepeatedTenths) {
  // 0.1 * 3.0 is 0.30000000000000004, one step above the double 0.3. The brackets in the lines for
  // two decimals matter as well: multiplying 0.1 by 0.1 first may round differently.
  const unsigned char three[] = {0xF3};
  EXPECT_EQ(zoned_value(three, 1, 1), 0.1 * 3.0);
  EXPECT_NE(zoned_value(three, 1, 1), 0.3);
  const unsigned char packed[] = {0x12, 0x3C};
  EXPECT_EQ(packed_value(packed, 2, 2), 0.1 * (0.1 * 123.0));
  EXPECT_EQ(jis_number_value("123", 2), 0.1 * (0.1 * 123.0));
}

// The null pointer shows that the length, zero or negative, is tested before a byte is touched.
TEST(NumberValues, EmptyFieldsAreZeroAndReadNothing) {
  EXPECT_EQ(zoned_value(nullptr, 0, 0), 0.0);
  EXPECT_EQ(packed_value(nullptr, 0, 0), 0.0);
  EXPECT_EQ(zoned_value(nullptr, -3, 0), 0.0);
  EXPECT_EQ(packed_value(nullptr, -3, 0), 0.0);
}

// The largest fields print the longest texts, all inside the work area; a
// packed field beyond the double range prints as the largest double.
TEST(Convert, HugeValuesFitTheWorkArea) {
  std::string nines(kMaxFieldLength, '\x99');
  // 9D holds the last digit 9 and the negative sign.
  nines.back() = '\x9D';
  EXPECT_EQ(converted({'P', nines, 0, ""}).size(), kMaxFixedTextLength);
  EXPECT_EQ(converted({'P', nines, 0, ""}), printf_text(-DBL_MAX));
  // 155 bytes hold 309 nines, the shortest packed field past the largest double; 154 bytes hold
  // 307 digits and still fit.
  EXPECT_EQ(converted({'P', std::string(154, '\x99') + "\x9C", 0, ""}), printf_text(DBL_MAX));
  EXPECT_EQ(converted({'N', "1e400", 0, ""}), printf_text(DBL_MAX));
  std::string zoned(kMaxFieldLength, '\xF9');
  EXPECT_EQ(converted({'Z', zoned, 0, ""}), printf_text(zoned_value(reinterpret_cast<const unsigned char*>(zoned.data()),
                                                                    kMaxFieldLength, 0)));
  // Every byte gives one digit, and the point with six decimals adds the 7.
  EXPECT_EQ(converted({'N', std::string(kMaxFieldLength, '9'), 0, ""}).size(), kMaxFieldLength + 7u);
}

// Whatever the bytes, lengths and decimals, nothing is written outside the
// room and a text is terminated inside it, right after its length of bytes
// (a label is cut at its length: a NUL among them would end it early).
TEST(Convert, StaysInsideTheRoomWhateverTheBytes) {
  constexpr size_t kGuard = 64;
  auto memory = std::make_unique<unsigned char[]>(kGuard + kFieldRoomSize + kGuard);
  char* room = reinterpret_cast<char*>(memory.get() + kGuard);
  GaijiTable gaiji;
  ASSERT_TRUE(add_gaiji_entry(gaiji, "A4A2", "82"));
  std::mt19937 random(3);
  for (int round = 0; round < 20000; ++round) {
    std::memset(memory.get(), 0xEE, kGuard + kFieldRoomSize + kGuard);
    int length = static_cast<int>(random() % (kMaxFieldLength + 1));
    for (int i = 0; i < length; ++i) room[i] = static_cast<char>(random());
    char type = "EJKWNRZPBUSMTYHI"[random() % 16];
    auto decimals = static_cast<uint8_t>(random() % 3 == 0 ? kNoDecimals : random() % 16);
    FieldValue value;
    ASSERT_TRUE(read_field(type, reinterpret_cast<const unsigned char*>(room), length, decimals, TextTables{gaiji},
                           room, value));
    for (size_t i = 0; i < kGuard; ++i) {
      ASSERT_EQ(memory[i], 0xEE) << type << length;
      ASSERT_EQ(memory[kGuard + kFieldRoomSize + i], 0xEE) << type << length;
    }
    if (value.kind == ValueKind::Number) continue;
    ASSERT_EQ(value.text, room);
    ASSERT_LE(std::strlen(room), kMaxFixedTextLength) << type << length;
    if (value.kind == ValueKind::Text) {
      ASSERT_EQ(std::strlen(room), static_cast<size_t>(value.length)) << type << length;
    }
  }
}

TEST(Convert, LengthOutsideTheFieldIsBounded) {
  // The room is full of letters with no terminator, so only the bound on the length can end the
  // text. The terminator goes directly behind the last allowed byte, which the room must have
  // space for.
  std::string room(kFieldRoomSize, '\xC1');
  FieldValue value;
  GaijiTable gaiji;
  const auto* bytes = reinterpret_cast<const unsigned char*>(room.data());
  ASSERT_TRUE(read_field('E', bytes, 100000, 0, TextTables{gaiji}, room.data(), value));
  EXPECT_EQ(value.length, kMaxFieldLength);
  EXPECT_EQ(room[kMaxFieldLength], '\0');
  ASSERT_TRUE(read_field('K', bytes, -4, 0, TextTables{gaiji}, room.data(), value));
  EXPECT_EQ(value.length, 0);
  EXPECT_EQ(room[0], '\0');
}

// Random bytes of every field type: what the reader gives, by whichever of
// its ways, is what the plain reading gives (a text converted in place, or
// a double printed and read back by the number cell), bit for bit; and a
// text field reads the same from bytes in place as from bytes in its room.
TEST(Convert, ReadersGiveThePlainReading) {
  std::mt19937_64 random(23);
  GaijiTable gaiji;
  ASSERT_TRUE(add_gaiji_entry(gaiji, "B0A1", "F040"));
  const TextTables tables{gaiji};
  for (int round = 0; round < 60000; ++round) {
    char type = "EJKNZPBUR"[round % 9];
    int length = static_cast<int>(random() % 5 == 0 ? random() % (kMaxFieldLength + 1) : 1 + random() % 20);
    std::string bytes(static_cast<size_t>(length), '\0');
    for (char& byte : bytes) {
      auto r = random();
      if (type == 'N')
        byte = " 0123456789.-+eE,\tCRDB,,"[r % 24];
      else if (type == 'Z' && r % 4)
        byte = static_cast<char>(0xF0 | r % 10);
      else if (type == 'P' && r % 4)
        byte = static_cast<char>((r >> 8) % 10 << 4 | r % 10);
      else
        byte = static_cast<char>(r);
    }
    if (type == 'P' && length > 0 && random() % 2) bytes.back() = static_cast<char>((bytes.back() & 0xF0) | 0xC);
    if ((type == 'N' || type == 'R') && random() % 2) {
      bytes = edited_number_text(random);  // most random texts are no number
      if (type == 'R') bytes = to_ebcdic(bytes);
      length = static_cast<int>(bytes.size());
    }
    // Six decimals or fewer: the plain reading's; more are the own digits' (below).
    auto decimals = static_cast<uint8_t>(random() % 4 == 0 ? kNoDecimals : random() % 7);
    PlainReading plain = plain_reading(type, bytes, decimals, tables);
    char room[kFieldRoomSize];
    FieldValue value;
    ASSERT_TRUE(
        read_field(type, reinterpret_cast<const unsigned char*>(bytes.data()), length, decimals, tables, room, value));
    ASSERT_EQ(value.flaw, plain.flaw) << type << length;
    if (value.kind == ValueKind::Number) {
      NumberText read = read_cell_number(plain.text.c_str());
      ASSERT_EQ(value.number.integer, read.integer) << type << ' ' << plain.text;
      ASSERT_EQ(std::memcmp(&value.number.value, &read.value, sizeof read.value), 0) << type << ' ' << plain.text;
      continue;
    }
    ASSERT_EQ(std::string(value.text), plain.text) << type << length;
    ASSERT_EQ(value.kind == ValueKind::NumberText, is_number_type(type) && plain.flaw != ValueFlaw::UnreadableNumber);
    char inPlace[kFieldRoomSize];
    bytes.copy(inPlace, bytes.size());
    FieldValue again;
    ASSERT_TRUE(
        read_field(type, reinterpret_cast<const unsigned char*>(inPlace), length, decimals, tables, inPlace, again));
    ASSERT_EQ(std::string(again.text), plain.text) << type << length;
  }
}
