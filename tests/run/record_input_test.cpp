#include "run/record_input.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"

namespace {

// An input of count records of length bytes, each filled with its number.
std::string records(int count, size_t length) {
  std::string all;
  for (int i = 0; i < count; ++i) all += std::string(length, static_cast<char>('a' + i % 26));
  return all;
}

}  // namespace

TEST(RecordInput, HandsOutRecordsAcrossBlocksAndCountsThePosition) {
  TempDir dir;
  const size_t length = 7777;  // does not divide the block size
  std::string data = records(40, length);
  RecordInput input;
  ASSERT_TRUE(input.open(dir.write("in", data), length));
  EXPECT_EQ(input.length(), static_cast<int64_t>(data.size()));
  int count = 0;
  while (input.next_block()) {
    RecordView record;
    while (input.next_record(record)) {
      ASSERT_LT(count, 40);
      ASSERT_EQ(record.length, length) << count;
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.bytes), length), data.substr(count * length, length))
          << count;
      ++count;
      EXPECT_EQ(input.position(), static_cast<int64_t>(count * length));
    }
  }
  EXPECT_EQ(count, 40);
  EXPECT_TRUE(input.ended_cleanly());
}

TEST(RecordInput, AShortLastRecordComesUpShort) {
  TempDir dir;
  RecordInput input;
  ASSERT_TRUE(input.open(dir.write("in", records(2, 10) + "xyz"), 10));
  RecordView record;
  ASSERT_TRUE(input.next_block());
  EXPECT_TRUE(input.next_record(record));
  EXPECT_TRUE(input.next_record(record));
  EXPECT_FALSE(input.next_record(record));
  EXPECT_EQ(input.position(), 20);
  EXPECT_FALSE(input.next_block());
  EXPECT_FALSE(input.ended_cleanly());
}

TEST(RecordInput, AnEmptyFileIsAtItsEndAndAMissingOneDoesNotOpen) {
  TempDir dir;
  RecordInput input;
  ASSERT_TRUE(input.open(dir.write("empty", "")));
  EXPECT_EQ(input.length(), 0);
  EXPECT_FALSE(input.next_block());
  EXPECT_TRUE(input.ended_cleanly());
  EXPECT_FALSE(RecordInput().open(dir.file("missing")));
}

TEST(RecordInput, AReadErrorIsNotTheEnd) {
  // A directory opens but cannot be read: the run must see a failed read,
  // never a clean end of its input.
  TempDir dir;
  RecordInput input;
  ASSERT_TRUE(input.open(dir.path(), 4));
  EXPECT_FALSE(input.next_block());
  EXPECT_FALSE(input.ended_cleanly());
  EXPECT_EQ(input.position(), 0);
}
