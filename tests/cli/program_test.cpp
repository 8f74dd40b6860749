// The executable's banner, usage and exit status.
#include <gtest/gtest.h>

#include "platform/cp932.h"
#include "support/process.h"

namespace {

std::string banner_and_usage() {
  // The text is converted because the program's output is compared as raw CP932 bytes, not as
  // UTF-8.
  return cp932::from_utf8(
      "HOSHIZU Format Converter Version 1.20\n"
      "EBCDIC/JEF 固定長レコード → Lotus 1-2-3 WJ2 ワークシート\n"
      "\n"
      "使い方：\n"
      "       HOSHIZU   ﾊﾟﾗﾒｰﾀｰﾌｧｲﾙ    入力EBCDICﾌｧｲﾙ    出力WJ2ﾌｧｲﾙ\n"
      "\n"
      "       HOSHIZU   /D  [入力EBCDICﾌｧｲﾙ] [ﾚｺｰﾄﾞ長] [ﾚｺｰﾄﾞ番号] [ﾊﾟﾗﾒｰﾀｰﾌｧｲﾙ]\n"
      "\n"
      "       HOSHIZU   /P  > ﾊﾟﾗﾒｰﾀｰﾌｧｲﾙ　：　ﾊﾟﾗﾒｰﾀｰ(ﾃﾝﾌﾟﾚｰﾄ)の出力\n");
}

}  // namespace

TEST(Program, UsageForEveryCommandLineThatNamesNoMode) {
  for (const auto& arguments : std::vector<std::vector<std::string>>{
           {}, {"/P", "file"}, {"a", "b"}, {"a", "b", "c", "d"}, {"P"}}) {
    ProcessResult result = run_hoshizu(arguments);
    EXPECT_EQ(result.status, 255) << arguments.size();
    // The whole output is compared, so an extra message before or after the usage would fail too.
    EXPECT_EQ(result.output, banner_and_usage()) << arguments.size();
  }
}

// The expected bytes are spelled out here, so this check does not lean on cp932::from_utf8 as
// banner_and_usage() does.
TEST(Program, UsageLinesHaveTheirShiftJisByteCounts) {
  std::string output = run_hoshizu({}).output;
  // "使い方：" is four double-byte characters; the half-width katakana are one byte.
  EXPECT_NE(output.find("\x8E\x67\x82\xA2\x95\xFB\x81\x46\n"), std::string::npos);
  // Eleven bytes for the name, since a voicing mark is a byte of its own.
  EXPECT_NE(output.find("       HOSHIZU   \xCA\xDF\xD7\xD2\xB0\xC0\xB0\xCC\xA7\xB2\xD9    "), std::string::npos);
}
