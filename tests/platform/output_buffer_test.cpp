/*
 * Checks when queued bytes reach a file and how a write error lasts, reading the file back between
 * calls to the buffer.
 */
#include "platform/output_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/scratch_file.h"
#include "support/temp_dir.h"

TEST(OutputBuffer, BytesReachTheFileInOrderOnlyWhenFlushedOrFull) {
  TempDir dir;
  BinaryFile file = scratch_file(dir.file("out"));
  OutputBuffer buffer(8);
  ASSERT_TRUE(buffer.append(file, "abcde", 5));
  EXPECT_EQ(dir.read("out"), "");
  unsigned char* room = buffer.reserve(file, 4);  // does not fit: "abcde" goes out first
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(dir.read("out"), "abcde");
  std::copy_n("fghi", 4, room);
  ASSERT_TRUE(buffer.append(file, "0123456789", 10));  // larger than the buffer: straight after what is queued
  EXPECT_EQ(dir.read("out"), "abcdefghi0123456789");
  // Nine bytes can never fit in a buffer of 8, so this null is no write failure and the flush
  // after it still succeeds.
  EXPECT_EQ(buffer.reserve(file, 9), nullptr);
  EXPECT_TRUE(buffer.flush(file));
}

TEST(OutputBuffer, AFailedWriteSticks) {
  BinaryFile full = scratch_file("/dev/full");
  ASSERT_TRUE(full.is_open());
  OutputBuffer buffer(4);
  // Three bytes fit in the four, so nothing is written yet; /dev/full refuses writes, which shows
  // only at the flush.
  ASSERT_TRUE(buffer.append(full, "abc", 3));
  EXPECT_FALSE(buffer.flush(full));
  EXPECT_TRUE(buffer.failed());
  EXPECT_EQ(buffer.reserve(full, 1), nullptr);
  EXPECT_FALSE(buffer.append(full, "x", 1));
  EXPECT_FALSE(buffer.flush(full));
}
