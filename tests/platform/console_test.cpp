/*
 * Checks console input and output without a terminal. Input comes from a pipe filled in advance,
 * and output is collected by ConsoleCapture and compared byte by byte. Each test therefore has to
 * set up its input before it reads.
 */
#include "platform/console.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/console_capture.h"

namespace {

// Feeds bytes to the console's input through a pipe for one test.
class PipedInput {
 public:
  // Nothing reads yet, so the bytes must fit the pipe's buffer or the write would block. Closing
  // the write end makes the input end after them.
  explicit PipedInput(const std::string& bytes) {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    EXPECT_EQ(::write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(ends[1]);
    fd_ = ends[0];
    console::set_input(fd_);
  }
  // Standard input is restored before the close, so the console is never left with a closed
  // descriptor.
  ~PipedInput() {
    console::set_input(STDIN_FILENO);
    close(fd_);
  }

 private:
  int fd_;
};

}  // namespace

TEST(Console, KeysComeOneByteAtATimeEchoedAndEndAsEsc) {
  ConsoleCapture capture;
  PipedInput input("xo");
  EXPECT_EQ(console::read_key(), 'x');
  EXPECT_EQ(console::read_key(), 'o');
  EXPECT_EQ(console::read_key(), console::kEsc);
  EXPECT_EQ(console::read_key(), console::kEsc);
  EXPECT_EQ(capture.bytes(), "xo");
}

TEST(Console, WordTakesOnlyTheBlankThatEndsIt) {
  PipedInput input("  abc.bin\n55 Y\n");
  std::string word;
  ASSERT_TRUE(console::read_word(word));
  EXPECT_EQ(word, "abc.bin");
  ASSERT_TRUE(console::read_word(word));
  EXPECT_EQ(word, "55");
  // The blank after 55 was consumed with the word, so the next key is Y.
  EXPECT_EQ(console::read_key(), 'Y');
  EXPECT_EQ(console::read_key(), '\n');
  EXPECT_FALSE(console::read_word(word));
}

TEST(Console, SayPrintsShiftJisWithArguments) {
  ConsoleCapture capture;
  SAY("%s(%5d):エラー\n", "a.par", 12);
  EXPECT_EQ(capture.bytes(), std::string("a.par(   12):") + SJ("エラー") + "\n");
}
