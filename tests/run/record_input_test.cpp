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
  ASSERT_TRUE(input.open(dir.write("in", data)));
  EXPECT_EQ(input.length(), static_cast<int64_t>(data.size()));
  unsigned char record[8192];
  for (int i = 0; i < 40; ++i) {
    ASSERT_FALSE(input.at_end()) << i;
    ASSERT_EQ(input.read_record(record, length), length) << i;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record), length), data.substr(i * length, length)) << i;
    EXPECT_EQ(input.position(), static_cast<int64_t>((i + 1) * length));
  }
  EXPECT_TRUE(input.at_end());
}

TEST(RecordInput, AShortLastRecordComesUpShort) {
  TempDir dir;
  RecordInput input;
  ASSERT_TRUE(input.open(dir.write("in", records(2, 10) + "xyz")));
  unsigned char record[16];
  EXPECT_EQ(input.read_record(record, 10), 10u);
  EXPECT_EQ(input.read_record(record, 10), 10u);
  ASSERT_FALSE(input.at_end());
  EXPECT_EQ(input.read_record(record, 10), 3u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record), 3), "xyz");
}

TEST(RecordInput, AnEmptyFileIsAtItsEndAndAMissingOneDoesNotOpen) {
  TempDir dir;
  RecordInput input;
  ASSERT_TRUE(input.open(dir.write("empty", "")));
  EXPECT_EQ(input.length(), 0);
  EXPECT_TRUE(input.at_end());
  EXPECT_FALSE(RecordInput().open(dir.file("missing")));
}

TEST(RecordInput, AReadErrorIsNotTheEnd) {
  // A directory opens but cannot be read: the run must see a failed read,
  // never a clean end of its input.
  TempDir dir;
  RecordInput input;
  ASSERT_TRUE(input.open(dir.path()));
  EXPECT_FALSE(input.at_end());
  unsigned char record[4];
  EXPECT_EQ(input.read_record(record, 4), 0u);
}
