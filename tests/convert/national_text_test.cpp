// UTF-16 big-endian text (W fields) to CP932 for the worksheet, with the
// geta mark where CP932 has no character, and to its exact UTF-8.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "convert/geta_mark.h"
#include "convert/national_text.h"
#include "platform/cp932.h"
#include "support/case_names.h"

namespace {

struct NationalCase {
  std::string utf16;  // the field's bytes
  std::string cp932;  // as UTF-8, 〓 where the geta mark stands
  std::string utf8;
  ValueFlaw flaw;
};

class NationalText : public testing::TestWithParam<NationalCase> {};

const std::string kGeta = "〓";

}  // namespace

TEST_P(NationalText, GivesCp932AndExactUnicode) {
  const NationalCase& c = GetParam();
  char buffer[kFieldBufferSize];
  std::memset(buffer, 'x', sizeof buffer);
  std::memcpy(buffer, c.utf16.data(), c.utf16.size());
  std::string utf8;
  NationalReading text = national_text(buffer, static_cast<int>(c.utf16.size()), &utf8);
  std::string expected = cp932::from_utf8(c.cp932);
  EXPECT_EQ(std::string(buffer, static_cast<size_t>(text.length)), expected);
  EXPECT_EQ(buffer[text.length], '\0');
  EXPECT_EQ(text.flaw, c.flaw);
  EXPECT_EQ(utf8, c.utf8);
  // Without the UTF-8 the worksheet's text is the same.
  std::memcpy(buffer, c.utf16.data(), c.utf16.size());
  EXPECT_EQ(national_text(buffer, static_cast<int>(c.utf16.size())).length, text.length);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, NationalText,
    testing::Values(
        NationalCase{std::string("\x5C\x71\x75\x30", 4), "山田", "山田", ValueFlaw::None},
        NationalCase{std::string("\x00\x41\x00\x20\x00\x7E", 6), "A ~", "A ~", ValueFlaw::None},
        NationalCase{std::string("\xFF\x71\x30\x00", 4), "ｱ　", "ｱ　",
                     ValueFlaw::None},                                                  // half-width katakana, one byte
        NationalCase{std::string("\x00\x00\x00\x41", 4), " A", " A", ValueFlaw::None},  // U+0000 is a blank
        NationalCase{std::string("\xE0\x00", 2), "\xEE\x80\x80", "\xEE\x80\x80", ValueFlaw::None},  // private use: F040
        NationalCase{std::string("\xD8\x42\xDF\xB7\x91\xCE", 6), kGeta + "野", "𠮷野", ValueFlaw::UnmappedKanji},
        NationalCase{std::string("\x30\x1C\x00\xA5", 4), kGeta + kGeta, "〜¥", ValueFlaw::UnmappedKanji},
        NationalCase{std::string("\xD8\x42\x00\x41", 4), kGeta + "A",
                     "\xEF\xBF\xBD"
                     "A",
                     ValueFlaw::UnmappedKanji},
        NationalCase{std::string("\xDC\x00", 2), kGeta, "\xEF\xBF\xBD", ValueFlaw::UnmappedKanji},
        NationalCase{std::string("\xD8\x42", 2), kGeta, "\xEF\xBF\xBD", ValueFlaw::UnmappedKanji},
        NationalCase{std::string("\x00\x41\x00", 3), "A" + kGeta, "A\xEF\xBF\xBD", ValueFlaw::UnmappedKanji},
        NationalCase{"", "", "", ValueFlaw::None}),
    CaseIndexName());

// The longest field: 119 characters that each take two CP932 bytes, written
// behind where they are read.
TEST(NationalText, TheLongestFieldConvertsInPlace) {
  std::string utf16, expected;
  for (int i = 0; i < 119; ++i) {
    utf16 += std::string("\x4E\x00", 2);  // 一
    expected += "一";
  }
  char buffer[kFieldBufferSize];
  std::memcpy(buffer, utf16.data(), utf16.size());
  std::string utf8;
  NationalReading text = national_text(buffer, static_cast<int>(utf16.size()), &utf8);
  EXPECT_EQ(std::string(buffer, static_cast<size_t>(text.length)), cp932::from_utf8(expected));
  EXPECT_EQ(utf8, expected);
}
