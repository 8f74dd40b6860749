// Strict UTF-8 reading, shared by the parameter reader, the copybook reader,
// the workbook title and the console texts.
#include "platform/utf8.h"

#include <gtest/gtest.h>

namespace {

// A malformed sequence moves on by one byte only, however long its first byte claims it is, so
// reading can resume at the next byte. A sequence cut by the end moves by 0, which leaves its
// start in place and sets it apart from a bad one.
TEST(ReadUtf8, TakesWellFormedSequencesOnlyAndTellsHowFarItMoved) {
  struct {
    const char* name;
    std::string_view bytes;
    int32_t point;
    size_t moved;
  } cases[] = {
      {"ASCII", "A", 'A', 1},
      {"two bytes", "\xC2\xA9", 0xA9, 2},
      {"three bytes", "\xE6\x9C\x88", 0x6708, 3},
      {"four bytes", "\xF0\x9F\x98\x80", 0x1F600, 4},
      {"the last code point", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
      {"overlong two bytes", "\xC0\xAF", kNotUtf8, 1},
      {"overlong three bytes", "\xE0\x80\xAF", kNotUtf8, 1},
      {"overlong four bytes", "\xF0\x80\x80\xAF", kNotUtf8, 1},
      {"a surrogate", "\xED\xA0\x80", kNotUtf8, 1},
      {"past U+10FFFF", "\xF4\x90\x80\x80", kNotUtf8, 1},
      {"no first byte", "\xF5\x80\x80\x80", kNotUtf8, 1},
      {"a lone continuation", "\x80", kNotUtf8, 1},
      {"a bad later byte", "\xE6\x9C\x41", kNotUtf8, 1},
      {"cut by the end", "\xE6\x9C", kCutUtf8, 0},
  };
  for (const auto& c : cases) {
    size_t at = 0;
    EXPECT_EQ(read_utf8(c.bytes, at), c.point) << c.name;
    EXPECT_EQ(at, c.moved) << c.name;
  }
}

TEST(ReadUtf8, ReadsAtCompileTime) {
  // As a constexpr value, this stops the build if read_utf8 cannot run at compile time. Reading
  // starts past the "a": E3 81 82 carries the bits 3, 1 and 2, giving 0x3000 + 0x40 + 2 = 0x3042.
  constexpr int32_t point = [] {
    size_t at = 1;
    return read_utf8("a\xE3\x81\x82", at);
  }();
  EXPECT_EQ(point, 0x3042);
}

}  // namespace
