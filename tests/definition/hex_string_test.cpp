#include "definition/hex_string.h"

#include <gtest/gtest.h>

#include <string>
#include "support/case_names.h"

namespace {

struct HexCase {
  std::string text;
  int result;
  std::string bytes;  // the text afterwards, up to its NUL
};

class DecodeHexString : public testing::TestWithParam<HexCase> {};

}  // namespace

TEST_P(DecodeHexString, DecodesPairsInPlace) {
  std::string text = GetParam().text;
  EXPECT_EQ(decode_hex_string(text.data()), GetParam().result);
  EXPECT_EQ(std::string(text.c_str()), GetParam().bytes);
}

// Characters that are no hexadecimal digit follow the same arithmetic:
// from 'A' up a character counts as its code minus 0x37, below as minus 0x30.
INSTANTIATE_TEST_SUITE_P(Texts, DecodeHexString,
                         testing::Values(HexCase{"c1F0", 0, "\xC1\xF0"},
                                         HexCase{"0a9B", 0, "\x0A\x9B"},
                                         HexCase{"ff", 0, "\xFF"},
                                         HexCase{"", 0, ""},
                                         HexCase{"C1F", -1, "C1F"},
                                         HexCase{"GZ", 0, "\x23"},    // 16 * 16 + 35 = 0x123
                                         HexCase{"g0", 0, ""},        // 16 * 16 = 0x100: a NUL byte
                                         HexCase{"!1", 0, "\x11"},    // -15 * 16 + 1 = -239, kept to 8 bits
                                         HexCase{"4142", 0, "AB"}),
                         CaseIndexName());

TEST(DecodeHexString, EndsTheBytesWithANulAfterHalfTheText) {
  char text[] = "F100F2";
  ASSERT_EQ(decode_hex_string(text), 0);
  EXPECT_EQ(std::string(text, 4), std::string("\xF1\x00\xF2\x00", 4));
  EXPECT_EQ(std::string(text + 4), "F2");  // the rest of the text is left alone
}
