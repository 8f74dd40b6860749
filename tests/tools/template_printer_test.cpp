/*
 * Pins the parameter-file template twice, as the bytes template_bytes() returns and as what the
 * program prints for its P option. The bytes are cut into lines and measured in Shift-JIS, where a
 * full-width sign takes two bytes, and converted to UTF-8 only to be read or compared as text. The
 * option tests then start the real program and hold its output and exit status against those
 * bytes.
 */
#include "tools/template_printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>
#include <vector>

#include "platform/cp932.h"
#include "support/child_process.h"
#include "support/process.h"
#include "support/stream_bytes.h"

namespace {

// The bytes each of the 63 template lines puts out, its LF included.
const std::vector<size_t> kLineBytes = {
    18, 62, 65, 62, 62, 2,  18, 16, 67, 16, 80, 68, 75, 26, 78, 28, 9,  78, 47, 32, 15,
    78, 50, 36, 78, 65, 50, 15, 78, 7,  15, 15, 15, 78, 64, 40, 78, 46, 78, 38, 78, 40,
    78, 59, 78, 62, 78, 55, 32, 78, 76, 53, 78, 43, 15, 78, 48, 78, 15, 8,  78, 53, 6};

// getline drops the LF and it is put back, so a last line without one would gain a byte here; the
// comparison of bytes.size() with the total shows that.
std::vector<std::string> split_lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
  return lines;
}

}  // namespace

TEST(Template, EveryLineHasItsShiftJisByteCount) {
  std::string bytes = template_bytes();
  std::vector<std::string> lines = split_lines(bytes);
  ASSERT_EQ(lines.size(), 63u);
  size_t total = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].size(), kLineBytes[i]) << "line " << i + 1 << ": " << cp932::to_utf8(lines[i]);
    total += kLineBytes[i];
  }
  EXPECT_EQ(bytes.size(), total);
  EXPECT_EQ(total, 3115u);
}

TEST(Template, LinesThatCarryEscapesAndFullWidthSigns) {
  std::vector<std::string> lines = split_lines(template_bytes());
  ASSERT_EQ(lines.size(), 63u);
  EXPECT_EQ(cp932::to_utf8(lines[13]), ";                ( % ) ％\n");
  EXPECT_EQ(cp932::to_utf8(lines[11]), ";                ( \\ ) 通貨記号                       ( , ) ｶﾝﾏ形式\n");
  EXPECT_EQ(lines[23], ";LINE2=n                x\"xxxxxxxx\"\n");
  // One semicolon, 76 dashes and the LF make the 78 bytes that kLineBytes gives at index 14.
  EXPECT_EQ(lines[14], ";" + std::string(76, '-') + "\n");
  EXPECT_EQ(lines[62], ";DIR=\n");
  for (const std::string& line : lines) EXPECT_EQ(line[0], ';');
}

TEST(Template, SlashPPrintsItWithoutBanner) {
  std::string expected = template_bytes();
  // Neither the leading character nor the case of the letter matters: even "xP" is taken as the
  // option.
  for (const char* option : {"/P", "/p", "-P", "xP"}) {
    ProcessResult result = run_hoshizu({option});
    EXPECT_EQ(result.status, 0) << option;
    EXPECT_EQ(result.output, expected) << option;
  }
}

// The template is all /P puts out: a file it could not be written to is a
// failure, told on standard error, never a success with a cut template.
TEST(Template, SlashPIntoAFullFileFails) {
  struct stat full;
  if (stat("/dev/full", &full) != 0) GTEST_SKIP() << "no /dev/full here";
  ChildOptions options;
  options.stdoutPath = "/dev/full";
  ChildResult result = run_child(HOSHIZU_EXE, {"/P"}, options);
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.errors, cp932::from_utf8("エラー：テンプレートを書き込みできません\n"));
}
