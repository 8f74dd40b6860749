// Trailing blanks, label cuts and the reading of number texts.
#include "sheet/cell_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "convert/number_text.h"

namespace {

struct TrimCase {
  const char* text;
  const char* trimmed;
};

const TrimCase kTrimCases[] = {
    {"abc  ", "abc"},
    {"   ", ""},
    {"", ""},
    {"\x81\x40\x81\x40", ""},              // ideographic spaces
    {"ab\x81\x40 \x81\x40 ", "ab"},        // mixed blanks
    {" a b ", " a b"},                     // only trailing blanks go
    {"@", "@"},                            // a 40 in first place has no 81 before it
    {"x\x81", "x\x81"},                    // a lone lead byte is kept
    {"\x83\x40 ", "\x83\x40"},             // a kanji whose second byte is 40
    {"\x82\x81\x40", "\x82\x81\x40"},      // a kanji ending in 81, then "@": not a blank
    {"\x82\x81\x81\x40", "\x82\x81"},      // the same kanji, then a real ideographic space
    {"\x81 ", "\x81"},                     // 81 before a half-width space is no character
    {"a\x81\x41\x81\x40", "a\x81\x41"},     // an ideographic comma is no blank
};

TEST(TrimRight, RemovesHalfAndFullWidthBlanksOnly) {
  for (const TrimCase& c : kTrimCases) {
    std::string text = c.text;
    size_t length = trim_right(text.data());
    EXPECT_EQ(std::string(text.c_str()), c.trimmed) << testing::PrintToString(std::string(c.text));
    EXPECT_EQ(length, std::string(c.trimmed).size());
  }
}

// The trim from the end gives what a walk over the characters from the
// start gives, for texts of blanks, kanji halves and lead bytes in any order.
TEST(TrimRight, FromTheEndAsTheCharactersFromTheStartSay) {
  const unsigned char pieces[] = {0x20, 0x81, 0x40, 0x41, 0x82, 0x9F, 0xE0, 0xFC, 0x7F, 0xA1};
  std::mt19937 random(2112);
  for (int round = 0; round < 50000; ++round) {
    std::string text;
    for (size_t length = random() % 12; text.size() < length;) text += static_cast<char>(pieces[random() % 10]);
    // The walk: pairs are a lead byte and a trail byte; a blank is 20 or 81 40.
    size_t kept = 0;
    for (size_t at = 0; at < text.size();) {
      auto lead = static_cast<unsigned char>(text[at]);
      auto next = at + 1 < text.size() ? static_cast<unsigned char>(text[at + 1]) : 0;
      bool pair = ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) && next >= 0x40 &&
                  next <= 0xFC && next != 0x7F;
      bool blank = pair ? lead == 0x81 && next == 0x40 : lead == 0x20;
      at += pair ? 2 : 1;
      if (!blank) kept = at;
    }
    std::string trimmed = text;
    ASSERT_EQ(trim_right(trimmed.data()), kept) << testing::PrintToString(text);
    ASSERT_EQ(std::string(trimmed.c_str()), text.substr(0, kept)) << testing::PrintToString(text);
  }
}

TEST(CutAtCharacter, KeepsWholeCharactersWithinTheLimit) {
  std::string singles(300, 'x');
  EXPECT_EQ(cut_at_character(singles.c_str(), 300, 240), 240u);
  EXPECT_EQ(cut_at_character(singles.c_str(), 240, 240), 240u);
  std::string straddling = std::string(239, 'x') + "\x88\x9F" + "yy";  // a kanji over the limit
  EXPECT_EQ(cut_at_character(straddling.c_str(), straddling.size(), 240), 239u);
  std::string fitting = std::string(238, 'x') + "\x88\x9F" + "yy";
  EXPECT_EQ(cut_at_character(fitting.c_str(), fitting.size(), 240), 240u);
  std::string katakana(250, '\xB1');  // half-width katakana are single bytes
  EXPECT_EQ(cut_at_character(katakana.c_str(), katakana.size(), 240), 240u);
}

TEST(RemoveCommas, ClosesTheGaps) {
  std::string text = ",1,5,,0,";
  EXPECT_EQ(remove_commas(text.data()), 3u);
  EXPECT_EQ(std::string(text.c_str()), "150");
}

struct NumberCase {
  const char* text;
  int16_t integer;
  double value;
};

const NumberCase kNumberCases[] = {
    {"15", 15, 15.0},
    {"32767.000000", 32767, 32767.0},
    {"-32768.000000", -32768, -32768.0},
    {"12.500000", 12, 12.5},
    {"12-", -12, -12.0},               // a minus after the digits
    {"1-2", -1, -1.0},                 // a minus anywhere makes it negative
    {"  -12.5", -12, -12.5},
    {"\t+7", 7, 7.0},
    {"", 0, 0.0},
    {"abc", 0, 0.0},
    {".5", 0, 0.5},
    {"5.", 5, 5.0},
    {"1e5", 1, 100000.0},
    {"1e", 1, 1.0},                    // no exponent digits: no exponent
    {"1e-5", 1, 1e-5},                 // the exponent's sign is not the value's
    {"-1e-5", -1, -1e-5},
    {"65537", 1, 65537.0},             // the integer keeps its low 16 bits
    {"4294967297", 1, 4294967297.0},   // ... of 32-bit arithmetic
    {"123.450000", 123, 123.45},
};

TEST(ReadCellNumber, ReadsTheLeadingIntegerAndDecimalWithTheSign) {
  for (const NumberCase& c : kNumberCases) {
    NumberText number = read_cell_number(c.text);
    EXPECT_EQ(number.integer, c.integer) << c.text;
    EXPECT_EQ(number.value, c.value) << c.text;
  }
}

TEST(ReadCellNumber, ValuesBeyondTheDoubleRangeAreInfiniteOrZero) {
  EXPECT_EQ(read_cell_number("1e999").value, HUGE_VAL);
  EXPECT_EQ(read_cell_number("-1e999").value, -HUGE_VAL);
  EXPECT_EQ(read_cell_number("1e-999").value, 0.0);
}

}  // namespace
