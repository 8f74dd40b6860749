// Shift-JIS text cut through a double-byte character: which byte starts
// inside one, and the halves that become blanks.
#include "platform/cut_characters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const unsigned char* bytes_of(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

}  // namespace

// Counting lead bytes back to a byte that is none (or to the run's start):
// 9F and 88 are lead bytes that also stand second in 88 9F.
TEST(CutCharacters, AByteStartsInsideAfterAnOddRunOfLeadBytes) {
  struct Case {
    std::string text;
    long offset;
    bool inside;
  };
  for (const Case& c : {Case{"\x8E\x78\x93\x58", 3, true}, Case{"\x8E\x78\x93\x58", 2, false},
                        Case{"\x88\x9F\x88\x9F", 2, false}, Case{"\x88\x9F\x88\x9F", 3, true},
                        Case{"a\x88\x9F\x88\x9F", 4, true}, Case{"\xB1\xB2", 1, false}, Case{"ab", 0, false}}) {
    EXPECT_EQ(starts_inside_character(bytes_of(c.text), 0, c.offset), c.inside) << c.text << ' ' << c.offset;
  }
  // Bytes before the run's start do not count: the run begins with a character.
  EXPECT_FALSE(starts_inside_character(bytes_of("\x88\x9F"), 1, 1));
}

TEST(CutCharacters, HalvesBecomeBlanks) {
  struct Case {
    std::string text;
    bool startsInside;
    std::string blanked;
    int count;
  };
  for (const Case& c :
       {Case{"\x8E\x78\x93", false, "\x8E\x78 ", 1}, Case{"\x58\x8E\xF3", true, " \x8E\xF3", 1},
        Case{"\x9F\x88\x9F", true, " \x88\x9F", 1}, Case{"\x93", true, " ", 1}, Case{"\x81 a", false, "  a", 1},
        Case{"\x82\xA0\xB1"
             "a",
             false,
             "\x82\xA0\xB1"
             "a",
             0},
        Case{"", true, "", 0}}) {
    std::string text = c.text;
    EXPECT_EQ(blank_cut_halves(text.data(), static_cast<int>(text.size()), c.startsInside), c.count) << c.text;
    EXPECT_EQ(text, c.blanked) << c.text;
  }
}

// The boundaries inside a character of a line, and only those.
TEST(CutCharacters, PositionsOfTheBoundariesThatCutACharacter) {
  std::string line =
      "\x8E\x78\x93\x58\x8E\xF3\x95\x74"
      "ab";  // 支店受付ab
  EXPECT_EQ(cut_positions(line, {3, 4, 7, 9}), (std::vector<size_t>{3, 7}));
  EXPECT_EQ(cut_positions(line, {2, 4, 6, 8}), std::vector<size_t>{});
  EXPECT_EQ(cut_positions("\x88\x9F\x88\x9F", {1, 2, 3}), (std::vector<size_t>{1, 3}));
}
