#include "platform/cp932.h"

#include <gtest/gtest.h>

TEST(Cp932, CompileTimeTextsHaveTheShiftJisBytes) {
  EXPECT_EQ(std::string(SJ("使い方：")), "\x8E\x67\x82\xA2\x95\xFB\x81\x46");
  EXPECT_EQ(std::string(SJ("ﾊﾟ")), "\xCA\xDF");          // half-width katakana: one byte each
  EXPECT_EQ(std::string(SJ("　")), "\x81\x40");          // ideographic space
  EXPECT_EQ(std::string(SJ("１－２～")), "\x82\x50\x81\x7C\x82\x51\x81\x60");
  EXPECT_EQ(std::string(SJ("a\\b%%")), "a\\b%%");      // ASCII passes unchanged
}

TEST(Cp932, RunTimeConversionsRoundTrip) {
  const std::string text = "表示ｶﾅ漢字　\\~";
  std::string bytes = cp932::from_utf8(text);
  EXPECT_EQ(bytes, std::string(SJ("表示ｶﾅ漢字　\\~")));
  EXPECT_EQ(cp932::to_utf8(bytes), text);
}

TEST(Cp932, UserDefinedAreaMapsToPrivateUse) {
  EXPECT_EQ(cp932::decode_code(0xF040), 0xE000);
  EXPECT_EQ(cp932::decode_code(0xF9FC), 0xE757);
  EXPECT_EQ(cp932::to_utf8("\x85\x40"), "\xEF\xBF\xBD");  // unassigned code
}
