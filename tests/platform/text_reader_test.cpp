/*
 * Checks how text is cut into lines: line ends, the end mark 1A, pieces of long lines, and the
 * state after the end. The helpers write the bytes to a scratch file and read until read_line
 * returns 0.
 */
#include "platform/text_reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/temp_dir.h"

namespace {

std::vector<std::string> read_all(const std::string& bytes, size_t capacity) {
  TempDir dir;
  TextReader reader;
  EXPECT_TRUE(reader.open(dir.write("t.txt", bytes)));
  std::vector<std::string> lines;
  // Each piece is taken as a C string up to its null, so a zero byte in the test text would cut
  // the line short.
  std::vector<char> buffer(capacity);
  while (reader.read_line(buffer.data(), capacity) > 0) lines.emplace_back(buffer.data());
  return lines;
}

}  // namespace

TEST(TextReader, FoldsCrLfAndKeepsLoneCr) {
  EXPECT_EQ(read_all("a\r\nb\rc\nlast", 100), (std::vector<std::string>{"a\n", "b\rc\n", "last"}));
}

TEST(TextReader, ControlZEndsTheFile) {
  EXPECT_EQ(read_all("a\nb\x1A" "c\nd\n", 100), (std::vector<std::string>{"a\n", "b"}));
}

TEST(TextReader, LongLineComesInPiecesOfCapacityLessOne) {
  // One of the 4 bytes holds the closing null, so the 8 characters of "abcdefg\n" come as 3, 3 and
  // 2.
  EXPECT_EQ(read_all("abcdefg\nh\n", 4), (std::vector<std::string>{"abc", "def", "g\n", "h\n"}));
}

TEST(TextReader, RewindStartsAgainAfterTheEnd) {
  TempDir dir;
  TextReader reader;
  ASSERT_TRUE(reader.open(dir.write("t.txt", "one\n\x1A")));
  char buffer[16];
  while (reader.read_line(buffer, sizeof buffer) > 0) {
  }
  ASSERT_TRUE(reader.rewind());
  ASSERT_EQ(reader.read_line(buffer, sizeof buffer), 4u);
  EXPECT_STREQ(buffer, "one\n");
}

namespace {

// Reads to the end first, so the question is asked only once the reader has met the mark or the
// end of the file.
bool text_after_end(const std::string& bytes) {
  TempDir dir;
  TextReader reader;
  EXPECT_TRUE(reader.open(dir.write("t.txt", bytes)));
  char buffer[16];
  while (reader.read_line(buffer, sizeof buffer) > 0) {
  }
  return reader.text_after_end();
}

}  // namespace

TEST(TextReader, TellsOfTextAfterTheEndMark) {
  EXPECT_TRUE(text_after_end("a\nb\x1A" "c\n"));
  EXPECT_TRUE(text_after_end("a\n\x1A\x1A\r\nz"));
  // Padding of end marks and line ends is no text.
  EXPECT_FALSE(text_after_end("a\nb\n\x1A\x1A\r\n\x1A"));
  EXPECT_FALSE(text_after_end("a\nb\n"));
}
