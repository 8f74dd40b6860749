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
  EXPECT_EQ(cp932::to_utf8("\x85\xA0"), "\xEF\xBF\xBD");  // unassigned code
}

// A pair that is no character is U+FFFD; an ASCII byte after the lead byte
// is then a character of its own, as the WHATWG Shift_JIS decoder reads it.
TEST(Cp932, AnInvalidPairKeepsItsAsciiTrailByte) {
  struct Case {
    std::string bytes;
    std::string utf8;
  };
  for (const Case& c : {Case{"\x81\x32", "\uFFFD" "2"}, Case{"\x85\x40", "\uFFFD@"}, Case{"\xEB\x7E", "\uFFFD~"},
                        Case{"\x81\x7F", "\uFFFD\x7F"}, Case{"x\x9F\x0A", "x\uFFFD\n"},
                        Case{"\x81\x32\x82\xA0", "\uFFFD" "2あ"}, Case{"\x81\x0A\x81\x40", "\uFFFD\n　"},
                        // A trail byte that is not ASCII goes with its lead byte.
                        Case{"\x81\xFD" "A", "\uFFFDA"}, Case{"\x85\xA0" "A", "\uFFFDA"},
                        Case{"a\x82", "a\uFFFD"}, Case{"\x82\xA0", "あ"}}) {
    EXPECT_EQ(cp932::to_utf8(c.bytes), c.utf8) << c.utf8;
  }
}

// Every code, alone, at the end of a text and before others, decodes as
// one character at a time does (next_character, append_utf8).
TEST(Cp932, EveryCodeDecodesInATextAsItsCharacterAlone) {
  auto one_at_a_time = [](const std::string& bytes) {
    std::string utf8;
    for (size_t at = 0; at < bytes.size();) cp932::append_utf8(utf8, cp932::next_character(bytes, at));
    return utf8;
  };
  std::string all;
  for (unsigned lead = 0; lead <= 0xFF; ++lead) {
    std::string one(1, static_cast<char>(lead));
    ASSERT_EQ(cp932::to_utf8(one), one_at_a_time(one)) << std::hex << lead;
    ASSERT_EQ(cp932::to_utf8("a" + one), one_at_a_time("a" + one)) << std::hex << lead;
    for (unsigned trail = 0; trail <= 0xFF; ++trail) {
      std::string pair = one + static_cast<char>(trail) + "\xB1";  // and a half-width ｱ after it
      ASSERT_EQ(cp932::to_utf8(pair), one_at_a_time(pair)) << std::hex << lead << " " << trail;
      all += pair;
    }
  }
  EXPECT_EQ(cp932::to_utf8(all), one_at_a_time(all));
  std::string kana(100, '\xDF');  // three UTF-8 bytes each: the room exactly
  EXPECT_EQ(cp932::to_utf8(kana).size(), 300U);
}

#include <iconv.h>

// Decodes one two-byte code with glibc's iconv; 0 when iconv refuses it.
static char32_t iconv_decode(iconv_t cd, unsigned char lead, unsigned char trail) {
  char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  char32_t out[2] = {};
  char* inPtr = in;
  char* outPtr = reinterpret_cast<char*>(out);
  size_t inLeft = 2;
  size_t outLeft = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return 0;
  return sizeof out - outLeft == sizeof(char32_t) ? out[0] : 0;
}

TEST(Cp932, EveryTwoByteCodeDecodesAsIconvDoes) {
  iconv_t cd = iconv_open("UTF-32LE", "CP932");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  int mapped = 0;
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (!cp932::is_lead_byte(static_cast<unsigned char>(lead))) continue;
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
      char32_t expected = iconv_decode(cd, static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
      ASSERT_EQ(cp932::decode_code(static_cast<uint16_t>(lead << 8 | trail)), expected)
          << std::hex << lead << " " << trail;
      if (expected != 0) ++mapped;
    }
  }
  iconv_close(cd);
  EXPECT_GT(mapped, 9000);
}
