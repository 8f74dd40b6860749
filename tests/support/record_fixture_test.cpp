/*
 * Compares the fixture encoders with literal bytes, covering padding, both signs and kana on
 * either side of the table's jumps.
 */
#include "support/record_fixture.h"

#include <gtest/gtest.h>

TEST(RecordFixture, WritesTheMainframeCodes) {
  EXPECT_EQ(fixture::ebcdic("AZ 09.", 8), "\xC1\xE9\x40\xF0\xF9\x4B\x40\x40");
  EXPECT_EQ(fixture::ebcdic("｡ｱｦﾝﾟ", 5), "\x41\x81\x46\xBD\xBF");
  EXPECT_EQ(fixture::zoned(-123, 3), "\xF1\xF2\xD3");
  EXPECT_EQ(fixture::zoned(45, 4), "\xF0\xF0\xF4\xC5");
  EXPECT_EQ(fixture::packed(-123, 2), "\x12\x3D");
  // One byte holds a single digit and the sign.
  EXPECT_EQ(fixture::packed(5, 1), "\x5C");
  EXPECT_EQ(fixture::jef("あ亜", 6), "\xA4\xA2\xB0\xA1\x40\x40");
  EXPECT_EQ(fixture::parameter_file({"E", "TITLE"}), "E\nTITLE\n");
}
