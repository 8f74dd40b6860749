/*
 * Checks reads from a WorkBuffer at offsets that may run past its area. Bytes up to 8192 come from
 * the buffer and those from 8193 on read as zero, alike for single bytes, key comparison and
 * copying.
 */
#include "run/record_bytes.h"

#include <gtest/gtest.h>

#include <string>

#include "support/key_records.h"

using fixture::key_of;

TEST(RecordBytes, KeyMatchesItsBytesAtTheOffset) {
  WorkBuffer record{};
  record[4] = 0xC8;
  record[5] = 0xC4;
  EXPECT_TRUE(key_matches(record, 4, key_of("\xC8\xC4")));
  EXPECT_FALSE(key_matches(record, 3, key_of("\xC8\xC4")));
  EXPECT_FALSE(key_matches(record, 4, key_of("\xC8\xC5")));
}

TEST(RecordBytes, BytesPastTheClearedAreaReadAsZero) {
  WorkBuffer record;
  record.fill(0xEE);  // even the byte past the cleared area holds something
  EXPECT_EQ(record_byte(record, 8192), 0xEE);
  EXPECT_EQ(record_byte(record, 8193), 0);
  EXPECT_EQ(record_byte(record, 32767), 0);
  EXPECT_TRUE(key_matches(record, 32760, key_of(std::string(20, '\0'))));
  // The key covers 8190 to 8193, and its fourth byte meets a zero there, not 0xEE.
  EXPECT_FALSE(key_matches(record, 8190, key_of(std::string("\xEE\xEE\xEE\xEE", 4))));
  EXPECT_TRUE(key_matches(record, 8191, key_of(std::string("\xEE\xEE\0\0", 4))));
}

TEST(RecordBytes, CopyFillsWhatLiesPastTheAreaWithZeros) {
  WorkBuffer record;
  record.fill('x');
  char value[10];
  copy_record_bytes(record, 8190, 6, value);
  EXPECT_EQ(std::string(value, 6), std::string("xxx\0\0\0", 6));
  // value still starts with the x bytes copied above, so this passes only if the zeros are really
  // written.
  copy_record_bytes(record, 30000, 10, value);
  EXPECT_EQ(std::string(value, 10), std::string(10, '\0'));
  copy_record_bytes(record, 0, 4, value);
  EXPECT_EQ(std::string(value, 4), "xxxx");
}
