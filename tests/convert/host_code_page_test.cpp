// Mixed and pure double-byte text of the IBM Japanese host code pages to
// CP932, with data made by iconv from UTF-8.
#include "convert/host_code_page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "convert/field_value.h"
#include "platform/cp932.h"
#include "support/host_text.h"
#include "support/plain_reading.h"

namespace {

class HostCodePageTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { ASSERT_TRUE(load_host_code_page(GetParam(), page)); }

  // The CP932 text that bytes give, and the characters that became 〓.
  std::string converted(const std::string& bytes, bool pureDbcs, int capacity = kFieldBufferSize) {
    char buffer[kFieldBufferSize] = {};
    bytes.copy(buffer, bytes.size());
    unmapped = 0;
    int length = host_to_cp932(page, pureDbcs, buffer, static_cast<int>(bytes.size()), capacity, unmapped);
    EXPECT_EQ(buffer[length], '\0');
    return std::string(buffer, static_cast<size_t>(length));
  }
  std::string host(const std::string& utf8) { return host_text(GetParam(), utf8); }
  std::string dbcs(const std::string& utf8) { return host_dbcs(GetParam(), utf8); }

  HostCodePage page;
  int unmapped = 0;
};

std::string sj(const std::string& utf8) { return cp932::from_utf8(utf8); }

TEST_P(HostCodePageTest, MixedTextTurnsIntoTheSameCharactersInCp932) {
  const std::string text = "AB12漢字ｱｲ　Ｚ-";
  EXPECT_EQ(converted(host(text), false), sj(text));
  EXPECT_EQ(unmapped, 0);
}

TEST_P(HostCodePageTest, PureDoubleByteTextNeedsNoShiftCodes) {
  EXPECT_EQ(converted(dbcs("東京都港区　１２"), true), sj("東京都港区　１２"));
  EXPECT_EQ(unmapped, 0);
}

TEST_P(HostCodePageTest, AFieldEndingInsideARunEndsItThere) {
  std::string bytes = host("AB漢字");  // C1 C2 SO k1 k1 k2 k2 SI
  struct Case {
    size_t keep;
    const char* expected;
  } cases[] = {{3, "AB"}, {4, "AB"}, {5, "AB漢"}, {6, "AB漢"}, {7, "AB漢字"}, {8, "AB漢字"}};
  for (const Case& c : cases) EXPECT_EQ(converted(bytes.substr(0, c.keep), false), sj(c.expected)) << c.keep;
  EXPECT_EQ(converted(dbcs("漢字").substr(0, 3), true), sj("漢"));
  EXPECT_EQ(unmapped, 0);
}

TEST_P(HostCodePageTest, CodesWithoutACp932FormBecomeGetaMarksAndAreCounted) {
  // 42 6A is the broken bar, E1 a code without any CP932 character.
  std::string mixed = host("A") + "\x0E\x42\x6A" + dbcs("山") + "\x0F\xE1" + host("B");
  EXPECT_EQ(converted(mixed, false), sj("A〓山〓B"));
  EXPECT_EQ(unmapped, 2);
  EXPECT_EQ(converted("\x42\x6A\x42", true), sj("〓"));  // the lone last byte gives nothing
  EXPECT_EQ(unmapped, 1);
  // Half a character before SI is a character lost, not a field's end.
  EXPECT_EQ(converted("\x0E" + dbcs("山").substr(0, 1) + "\x0F" + host("A"), false), sj("〓A"));
  EXPECT_EQ(unmapped, 1);
}

TEST_P(HostCodePageTest, LowValuesAreBlanksAndShiftCodesAloneGiveNothing) {
  EXPECT_EQ(converted(host("A") + '\0' + host("B"), false), "A B");
  EXPECT_EQ(converted(std::string("\0\0", 2) + dbcs("字"), true), sj("　字"));
  EXPECT_EQ(converted("\x0E\x0F\x0F\x0E", false), "");
  EXPECT_EQ(unmapped, 0);
}

TEST_P(HostCodePageTest, TheResultIsCutAtACharacterToFitItsBuffer) {
  // Single bytes that grow into two-byte geta marks: 4 marks need 9 bytes.
  EXPECT_EQ(converted("\xE1\xE1\xE1\xE1", false, 8), sj("〓〓〓"));
  EXPECT_EQ(converted("\xE1\xE1\xE1\xE1", false), sj("〓〓〓〓"));
}

// A text field's length is its text's, whatever the bytes: a label is
// cut at that length.
TEST_P(HostCodePageTest, AFieldsTextIsItsLengthOfBytes) {
  std::mt19937 random(5);
  GaijiTable gaiji;
  for (int round = 0; round < 2000; ++round) {
    char room[kFieldRoomSize];
    int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) room[i] = static_cast<char>(random() % 4 == 0 ? 0 : random());
    char type = round % 2 ? 'E' : 'J';
    FieldValue value = field_value(type, reinterpret_cast<const unsigned char*>(room), length, kNoDecimals,
                                   TextTables{gaiji, &page}, room);
    ASSERT_EQ(std::strlen(value.text), static_cast<size_t>(value.length)) << type << length;
  }
}

INSTANTIATE_TEST_SUITE_P(CodePages, HostCodePageTest, ::testing::ValuesIn(kHostCodePages),
                         [](const auto& test) { return code_page_test_name(test.param); });

TEST(HostCodePage, ANameIconvDoesNotKnowLoadsNothing) {
  HostCodePage page;
  EXPECT_FALSE(load_host_code_page("IBM-9999", page));
  EXPECT_TRUE(page.pairs.empty());
}

TEST(HostCodePage, TheFieldConversionTakesTheCodePageForTextAndNothingElse) {
  HostCodePage page;
  ASSERT_TRUE(load_host_code_page("IBM-939", page));
  GaijiTable gaiji;
  ASSERT_TRUE(add_gaiji_entry(gaiji, "4541", "F040"));  // for JEF only
  struct Case {
    char type;
    std::string bytes;
    std::string expected;
    ValueFlaw flaw = ValueFlaw::None;
  } cases[] = {
      {'E', host_text("IBM-939", "ab漢"), sj("ab漢")},
      {'J', host_dbcs("IBM-939", "一"), sj("一")},  // 45 41: no gaiji here
      {'K', "\xB1\xB2", "\xB1\xB2"},
      {'Z', "\xF1\xD2", "-12.000000"},
      // 42 6A has no CP932 form.
      {'E', host_text("IBM-939", "a") + "\x0E\x42\x6A\x0F", "a" + sj("〓"), ValueFlaw::UnmappedKanji},
      {'J', "\x42\x6A" + host_dbcs("IBM-939", "一"), sj("〓一"), ValueFlaw::UnmappedKanji},
      {'Z', "\xF1\x4B", "X'F14B'", ValueFlaw::UnreadableNumber},
  };
  for (const Case& c : cases) {
    char room[kFieldRoomSize] = {};
    FieldValue value;
    ASSERT_TRUE(read_field(c.type, reinterpret_cast<const unsigned char*>(c.bytes.data()),
                           static_cast<int>(c.bytes.size()), kNoDecimals, TextTables{gaiji, &page}, room, value));
    EXPECT_EQ(value_text(value), c.expected) << c.type;
    EXPECT_EQ(value.flaw, c.flaw) << c.type;
  }
}

}  // namespace
