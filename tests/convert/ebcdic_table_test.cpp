#include "convert/ebcdic_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

std::string to_jis(std::string bytes) {
  bytes.push_back('\x7F');  // the terminator must land here
  int result = ebcdic_to_jis(bytes.data(), static_cast<int>(bytes.size()) - 1);
  EXPECT_EQ(result, static_cast<int>(bytes.size()) - 1);
  EXPECT_EQ(bytes.back(), '\0');
  bytes.pop_back();
  return bytes;
}

}  // namespace

TEST(EbcdicTable, HasItsBlankAndZeroCounts) {
  int blanks = 0;
  std::set<int> zeros;
  for (int code = 0; code < 256; ++code) {
    if (EbcdicTable[code] == 0x20) ++blanks;
    if (EbcdicTable[code] == 0x00) zeros.insert(code);
  }
  EXPECT_EQ(blanks, 62);
  std::set<int> expectedZeros = {0x00, 0x04, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x14, 0x15, 0x17, 0x1A, 0x1B,
                                 0x20, 0x21, 0x22, 0x23, 0x24, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x30, 0x31,
                                 0x33, 0x34, 0x35, 0x36, 0x38, 0x39, 0x3A, 0x3B, 0x3E, 0x3F};
  EXPECT_EQ(zeros, expectedZeros);
}

// Every half-width katakana comes from exactly one EBCDIC code, and only from
// 41..58 or 81..BF; no code gives a lower-case letter.
TEST(EbcdicTable, KatakanaComeFromTheirTwoRangesAndNoLowerCase) {
  std::set<int> katakana;
  for (int code = 0; code < 256; ++code) {
    int jis = EbcdicTable[code];
    EXPECT_FALSE(jis >= 'a' && jis <= 'z') << std::hex << code;
    if (jis < 0xA1 || jis > 0xDF) continue;
    EXPECT_TRUE((code >= 0x41 && code <= 0x58) || (code >= 0x81 && code <= 0xBF)) << std::hex << code;
    EXPECT_TRUE(katakana.insert(jis).second) << std::hex << jis;
  }
  EXPECT_EQ(katakana.size(), 0xDFu - 0xA1u + 1);
}

TEST(EbcdicTable, SelectedCodes) {
  struct Case {
    int ebcdic;
    int jis;
  };
  for (Case c : {Case{0x40, 0x20}, {0x4A, 0xA0}, {0x5B, 0x5C}, {0x41, 0xA1}, {0x58, 0xB0}, {0x81, 0xB1},
                 {0xBF, 0xDF}, {0xC1, 'A'}, {0xC9, 'I'}, {0xD1, 'J'}, {0xE2, 'S'}, {0xE9, 'Z'}, {0xF0, '0'},
                 {0xF9, '9'}, {0x4B, '.'}, {0x60, '-'}, {0x7C, '@'}, {0xA1, '~'}, {0xE0, '$'}, {0xFF, 0x20}}) {
    EXPECT_EQ(EbcdicTable[c.ebcdic], c.jis) << std::hex << c.ebcdic;
  }
}

TEST(EbcdicToJis, ConvertsInPlaceAndTerminates) {
  EXPECT_EQ(to_jis("\xC8\xD6\xE2\xC8\xC9\xE9\xE4\x40\xF1\xF2"), "HOSHIZU 12");
  EXPECT_EQ(to_jis("\x40\x40\x40"), "   ");
  EXPECT_EQ(to_jis(""), "");
}

// Every code whose JIS8 byte is 0x00, low-values among them, is a blank
// inside a text, so the text goes on past it to the field's end.
TEST(EbcdicToJis, ZeroCodesBecomeBlanksAndTheTextGoesOn) {
  int zeroCodes = 0;
  for (int code = 0; code < 256; ++code) {
    if (EbcdicTable[static_cast<size_t>(code)] != 0) continue;
    ++zeroCodes;
    std::string field = "\xC1";
    field += static_cast<char>(code);
    field += "\xC2";
    EXPECT_EQ(to_jis(field), "A B") << std::hex << code;
  }
  EXPECT_EQ(zeroCodes, 34);
  EXPECT_EQ(to_jis(std::string("\xC1\xC2\0\0", 4)), "AB  ");
}

// The control codes are those the table gives a control character of JIS8:
// kept in the text, unlike the codes without a character (blanks) and those
// the table gives 0 (blanks without a word).
TEST(EbcdicTable, ControlCodesAreTheCodesOfControlCharacters) {
  for (int code : {0x05, 0x25, 0x0D, 0x11, 0x12, 0x03, 0x16, 0x2D})
    EXPECT_TRUE(is_control_code(static_cast<unsigned char>(code))) << code;
  for (int code : {0x00, 0x15, 0x40, 0x0E, 0xFF, 0xC1})
    EXPECT_FALSE(is_control_code(static_cast<unsigned char>(code))) << code;
  char text[5];  // the four bytes and the NUL after them
  int controlCodes = 0;
  const unsigned char bytes[] = {0xC1, 0x05, 0x25, 0xFF};
  EXPECT_EQ(ebcdic_to_jis_copy(bytes, text, 4, controlCodes), 1);
  EXPECT_EQ(controlCodes, 2);
  EXPECT_EQ(std::string(text, 4), "A\t\n ");
}
