// Label bytes to the UTF-8 text of an XLSX cell.
#include "xlsx/label_text.h"

#include <gtest/gtest.h>

#include "platform/cp932.h"

namespace {

// Checks how CP932 label bytes become the UTF-8 text of a cell, and how a path becomes a document
// title. The output string starts out filled, so a conversion that appended to it instead of
// replacing it would fail.
std::string decoded(std::string_view bytes) {
  std::string utf8 = "left over";
  xlsx::label_text_to_utf8(bytes, utf8);
  return utf8;
}

// cp932::to_utf8 is checked against iconv; the label text must agree with it.
TEST(LabelText, DecodesEveryCodeAsTheCp932TablesDo) {
  for (unsigned byte = 1; byte < 0x100; ++byte) {
    std::string one(1, static_cast<char>(byte));
    ASSERT_EQ(decoded(one), cp932::to_utf8(one)) << std::hex << byte;
  }
  for (unsigned code = 0x8100; code <= 0xFCFF; ++code) {
    std::string two{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    // The other 255 second bytes are tried whether or not they form a character, so broken pairs
    // must match too.
    if (two[1] == '\0') continue;
    ASSERT_EQ(decoded(two), cp932::to_utf8(two)) << std::hex << code;
  }
}

TEST(LabelText, KeepsHalfWidthKatakanaAndMapsTheUserAreaToThePrivateUseArea) {
  EXPECT_EQ(decoded("\xB1\xB2\xDF"), "ｱｲﾟ");
  EXPECT_EQ(decoded("\xF0\x40"), "\uE000");
  // Ten lead bytes with 188 codes each make 1880, and U+E000 + 1879 is U+E757.
  EXPECT_EQ(decoded("\xF9\xFC"), "\uE757");
  EXPECT_EQ(decoded(cp932::from_utf8("売上 ABC")), "売上 ABC");
}

TEST(LabelText, ABrokenCodeBecomesTheReplacementCharacter) {
  EXPECT_EQ(decoded("a\x82"), "a\uFFFD");  // lead byte at the end
  EXPECT_EQ(decoded("\x80"), "\uFFFD");
}

TEST(LabelText, EscapesTheUnderscoreOfATextThatLooksLikeAnEscape) {
  // A reader takes _xHHHH_ for one character, so the first underscore is itself written as
  // _x005F_. Near misses stay as they are: three digits, a capital X, no closing underscore, a G.
  struct {
    const char* bytes;
    const char* utf8;
  } cases[] = {
      {"_x0041_", "_x005F_x0041_"},   {"a_x00fF_b", "a_x005F_x00fF_b"}, {"_x0041__x0042_", "_x005F_x0041__x005F_x0042_"},
      {"_x004_", "_x004_"},           {"_X0041_", "_X0041_"},           {"_x0041", "_x0041"},
      {"_x004G_", "_x004G_"},         {"__", "__"},
  };
  for (const auto& c : cases) EXPECT_EQ(decoded(c.bytes), c.utf8) << c.bytes;
}

TEST(LabelText, EmptyTextIsEmpty) { EXPECT_EQ(decoded(""), ""); }

TEST(DocumentTitle, IsTheBaseNameInUtf8WithoutControlCharacters) {
  // Only the last extension goes, and a leading dot starts none. The literal after \x01 is split
  // because b would count as a hex digit.
  struct {
    std::string path;
    const char* title;
  } cases[] = {
      {"out.xlsx", "out"},
      {"../reports/2024.03.xlsx", "2024.03"},
      {"/tmp/.hidden", ".hidden"},
      {"\xe6\x9c\x88\xe5\xa0\xb1.xlsx", "\u6708\u5831"},  // UTF-8 stays
      {"\x8c\x8e\x95\xf1.xlsx", "\u6708\u5831"},               // CP932 is decoded
      {"\xc0\xaf.xlsx", "\uff80\uff6f"},                       // an overlong form is no UTF-8
      {"a\x01" "b\tc\x7f.xlsx", "abc"},
      {"dir/.xlsx", ".xlsx"},
  };
  for (const auto& c : cases) EXPECT_EQ(xlsx::document_title(c.path), c.title) << c.path;
}

}  // namespace
