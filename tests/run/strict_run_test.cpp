// --strict end to end: a run that prints a warning ends with 255 after its
// warnings and leaves every existing file as it was; a run without warnings
// is the run without the option, to the byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/own_files.h"
#include "support/record_fixture.h"

namespace {

std::string say(const std::string& utf8) { return cp932::from_utf8(utf8); }

const std::string kStrictFailure = "\nエラー：警告があるため、変換を失敗とします（--strict）\n";
const std::string kUnreadableOnce =
    "警告：数値として読めないデータを16進の文字列（X'...'）にしたセルが 1 件あります（最初のセル：B2）\n";

// Two records E(2) P(2); the second's packed field holds blanks.
std::string records_with_a_warning() { return fixture::ebcdic("AB", 2) + fixture::packed(12, 2) + "\xC3\xC4\x40\x40"; }
// A record that LINE2=0 x"E9E9" skips into the unprocessed-data file.
const std::string kSkipped = fixture::ebcdic("ZZ", 2) + fixture::packed(1, 2);
std::string records_without_warnings() { return fixture::ebcdic("AB", 2) + fixture::packed(12, 2); }

struct StrictCase {
  const char* output;
  const char* keywords;
};

// Each output format, overwritten and (for the worksheet, the one format
// that appends) appended to, with an unprocessed-data file beside it.
const StrictCase kCases[] = {
    {"out.wj2", "WRITE=O"}, {"out.wj2", "WRITE=A"}, {"out.xlsx", "WRITE=O"}, {"out.csv", "WRITE=O"}};

class StrictRun : public testing::TestWithParam<StrictCase> {};

TEST_P(StrictRun, AWarningFailsTheRunAndEveryExistingFileStays) {
  const StrictCase& c = GetParam();
  ConversionRun run;
  run.dir().write("p.par", fixture::parameter_file({"E P ", c.keywords, "DIR=./", "LINE2=0 x\"E9E9\""}));
  run.dir().write("in.dat", records_with_a_warning() + kSkipped);
  ConversionRun earlier;  // an existing output that a run of this program made
  earlier.dir().write("p.par", fixture::parameter_file({"E P "}));
  earlier.dir().write("in.dat", records_without_warnings());
  ASSERT_EQ(earlier.run({"p.par", "in.dat", c.output}).status, 0);
  const std::string oldOutput = earlier.dir().read(c.output);
  run.dir().write(c.output, oldOutput);
  run.dir().write("in.IGN", "old unprocessed records");

  ProcessResult result = run.run({"--strict", "p.par", "in.dat", c.output});
  EXPECT_EQ(result.status, 255);
  std::string warning = kUnreadableOnce;
  if (std::string(c.keywords) == "WRITE=A") warning.replace(warning.find("B2"), 2, "B3");
  EXPECT_EQ(cp932::to_utf8(result.output), finished_run_text(3, 2) + warning + kStrictFailure + "出力ファイル[ " +
                                               c.output + " ]と未処理データファイル[ ./in.IGN ]は元のままです\n");
  EXPECT_EQ(run.dir().read(c.output), oldOutput);
  EXPECT_EQ(run.dir().read("in.IGN"), "old unprocessed records");
  EXPECT_TRUE(own_files(run.dir()).empty());
}

INSTANTIATE_TEST_SUITE_P(Outputs, StrictRun, testing::ValuesIn(kCases), [](const auto& testInfo) {
  std::string name = std::string(testInfo.param.output).substr(4) + testInfo.param.keywords;
  return name.substr(0, name.find('=')) + name.substr(name.find('=') + 1);
});

// No warning: --strict changes no byte of the console or the output.
TEST(StrictRun, WithoutWarningsTheRunIsTheRunWithoutTheOption) {
  for (const char* output : {"out.wj2", "out.csv"}) {
    ConversionRun plain, strict;
    for (ConversionRun* run : {&plain, &strict}) {
      run->dir().write("p.par", fixture::parameter_file({"E P "}));
      run->dir().write("in.dat", records_without_warnings());
    }
    ProcessResult expected = plain.run({"p.par", "in.dat", output});
    ProcessResult result = strict.run({"p.par", "--strict", "in.dat", output});
    EXPECT_EQ(result.status, 0) << output;
    EXPECT_EQ(result.output, expected.output) << output;
    EXPECT_EQ(strict.dir().read(output), plain.dir().read(output)) << output;
  }
}

// A new output is not made when the run fails for its warnings.
TEST(StrictRun, AWarningLeavesNoNewOutput) {
  ConversionRun run;
  run.dir().write("p.par", fixture::parameter_file({"E P "}));
  run.dir().write("in.dat", records_with_a_warning());
  ProcessResult result = run.run({"--strict", "p.par", "in.dat", "out.wj2"});
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.output, say(finished_run_text(2, 2) + kUnreadableOnce + kStrictFailure));
  EXPECT_FALSE(run.dir().exists("out.wj2"));
  EXPECT_TRUE(own_files(run.dir()).empty());
}

}  // namespace
