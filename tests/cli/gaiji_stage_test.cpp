// The gaiji file beside the program, end to end: a copy of the executable in
// a fresh directory, with or without a hoshizu.GAI next to it.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/cp932.h"
#include "support/process.h"
#include "support/record_fixture.h"
#include "support/strict_worksheet.h"
#include "support/temp_dir.h"

namespace {

// Converts one record holding the JEF pairs A4 A2 and B0 A1 with the program
// copied into dir, so that its gaiji file is dir/hoshizu.GAI.
ProcessResult convert_kanji(const TempDir& dir) {
  std::filesystem::copy_file(HOSHIZU_EXE, dir.file("hoshizu"));
  dir.write("p.par", fixture::parameter_file({"J   "}));
  dir.write("in.dat", "\xA4\xA2\xB0\xA1");
  return run_process(dir.file("hoshizu"), {"p.par", "in.dat", "out.wj2"}, "", dir.path());
}

}  // namespace

TEST(GaijiStage, WithoutAFileKanjiConvertByArithmetic) {
  TempDir dir;
  ProcessResult result = convert_kanji(dir);
  EXPECT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  EXPECT_EQ(sheet::cell_lines(dir.read("out.wj2")), (std::vector<std::string>{"A1 'あ亜"}));
}

TEST(GaijiStage, TheFileBesideTheProgramReplacesItsCodes) {
  TempDir dir;
  dir.write("hoshizu.GAI", "b0a1 F040\nB0A1 8140\n");
  ProcessResult result = convert_kanji(dir);
  EXPECT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  std::string sheet = dir.read("out.wj2");
  ASSERT_TRUE(sheet::strictly_valid(sheet));
  // The first line for B0 A1 wins; F040 is the first user-defined code.
  EXPECT_EQ(sheet::cell_lines(sheet), (std::vector<std::string>{"A1 'あ\xEE\x80\x80"}));
}

TEST(GaijiStage, AFaultyFileStopsTheRunBeforeTheOutputIsMade) {
  TempDir dir;
  dir.write("hoshizu.GAI", "A4A2 F040\n\n");
  ProcessResult result = convert_kanji(dir);
  EXPECT_EQ(result.status, 255);
  std::string gaiji = dir.file("hoshizu.GAI");
  EXPECT_NE(cp932::to_utf8(result.output).find(gaiji + "(    2):外字コードの定義ファイルが不正です\n"),
            std::string::npos)
      << cp932::to_utf8(result.output);
  EXPECT_FALSE(dir.exists("out.wj2"));
}
