/*
 * Checks parse_key_string, which finds a quoted key in a value, decodes it and hands back the text
 * after its closing quote. An x or X right before the opening quote makes the quoted text pairs of
 * hexadecimal digits; otherwise its bytes are taken as they are. On a result other than Found, the
 * key length and the rest pointer have to be left as they were.
 */
#include "definition/key_string.h"

#include <gtest/gtest.h>

#include <string>
#include "support/case_names.h"

namespace {

struct KeyCase {
  std::string value;
  KeyStringResult result;
  std::string key;   // the key bytes when found
  std::string rest;  // what follows the closing quote
};

class ParseKeyString : public testing::TestWithParam<KeyCase> {};

}  // namespace

TEST_P(ParseKeyString, FindsDecodesAndMeasuresTheKey) {
  KeyString key;
  // The limit for a key is 20 bytes, so 99 cannot come from parsing, and a refusal that touched
  // keyLength would show.
  key.keyLength = 99;
  const char* rest = nullptr;
  EXPECT_EQ(parse_key_string(GetParam().value.c_str(), key, rest), GetParam().result);
  if (GetParam().result == KeyStringResult::Found) {
    // Building the string with keyLength keeps NUL bytes: the key x"00" is one byte long, not
    // empty.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(key.key.data()), key.keyLength), GetParam().key);
    // The byte after the key is NUL even for a key of 20 bytes, so the array needs room for 21.
    EXPECT_EQ(key.key[key.keyLength], 0);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(std::string(rest), GetParam().rest);
  } else {
    EXPECT_EQ(key.keyLength, 99);
    EXPECT_EQ(rest, nullptr);
  }
}

// The closing quote is the last one in the value: 0 "A"B" gives A"B. The limit counts decoded
// bytes, so 40 digits pass as 20 bytes, while 42 make 21 and are refused. An odd number of digits
// gives BadHexDigits, an empty key BadLength and a missing closing quote NoKeyString.
INSTANTIATE_TEST_SUITE_P(
    Values, ParseKeyString,
    testing::Values(KeyCase{"0 x\"F1F2\"", KeyStringResult::Found, "\xF1\xF2", ""},
                    KeyCase{"0 X\"c1c2\" 3 H", KeyStringResult::Found, "\xC1\xC2", " 3 H"},
                    KeyCase{"x\"00\"", KeyStringResult::Found, std::string(1, '\0'), ""},
                    KeyCase{"4 \"AB\" 2", KeyStringResult::Found, "AB", " 2"},
                    KeyCase{"0 \"A\"B\"", KeyStringResult::Found, "A\"B", ""},
                    KeyCase{"\"x\"", KeyStringResult::Found, "x", ""},
                    KeyCase{"0 \"\x82\xA0\"", KeyStringResult::Found, "\x82\xA0", ""},
                    KeyCase{"0 \"" + std::string(20, 'K') + "\"", KeyStringResult::Found, std::string(20, 'K'), ""},
                    KeyCase{"0 x\"" + std::string(40, 'F') + "\"", KeyStringResult::Found, std::string(20, '\xFF'), ""},
                    KeyCase{"0 x\"" + std::string(42, 'F') + "\"", KeyStringResult::BadLength, "", ""},
                    KeyCase{"0 \"" + std::string(21, 'K') + "\"", KeyStringResult::BadLength, "", ""},
                    KeyCase{"0 \"" + std::string(5000, 'K') + "\"", KeyStringResult::BadLength, "", ""},
                    KeyCase{"0 \"\"", KeyStringResult::BadLength, "", ""},
                    KeyCase{"0 x\"\"", KeyStringResult::BadLength, "", ""},
                    KeyCase{"0 x\"F\"", KeyStringResult::BadHexDigits, "", ""},
                    KeyCase{"0 x\"F1F\" 5", KeyStringResult::BadHexDigits, "", ""},
                    KeyCase{"0 \"AB", KeyStringResult::NoKeyString, "", ""},
                    KeyCase{"0 AB", KeyStringResult::NoKeyString, "", ""},
                    KeyCase{"", KeyStringResult::NoKeyString, "", ""}),
                         CaseIndexName());
