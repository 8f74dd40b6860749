// A failure's message is followed by what the user needs next: the system's
// reason when a file cannot be made, where the unprocessed-data file's
// folder is chosen, and the outputs that hold more rows than a worksheet.
// The real executable; the lines compared whole, the message before them as
// it always was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/own_files.h"
#include "support/record_fixture.h"

namespace {

struct ReasonCase {
  const char* name;
  std::vector<std::string> parameterLines;
  std::string input;
  std::vector<std::string> arguments;
  const char* lines;  // the failure's message and the lines after it
};

void PrintTo(const ReasonCase& c, std::ostream* os) { *os << c.name; }

const std::string kRecord = fixture::ebcdic("AB", 2);

const ReasonCase kCases[] = {
    {"WorkbookInAMissingDirectory",
     {"E ", "WRITE=O"},
     kRecord,
     {"p.par", "in.dat", "missing/out.xlsx"},
     "エラー：出力ファイルが作成できません [ missing/out.xlsx ]\n理由：No such file or directory\n"},
    {"WorksheetInAMissingDirectory",
     {"E ", "WRITE=O"},
     kRecord,
     {"p.par", "in.dat", "missing/out.wj2"},
     "エラー：出力ファイルが作成できません [ missing/out.wj2 ]\n理由：No such file or directory\n"},
    {"CsvInAMissingDirectory",
     {"E ", "WRITE=O"},
     kRecord,
     {"p.par", "in.dat", "missing/out.csv"},
     "エラー：出力ファイルが作成できません [ missing/out.csv ]\n理由：No such file or directory\n"},
    {"IgnInAMissingDirectoryByOption",
     {"E ", "WRITE=O"},
     kRecord,
     {"--dir=/nonexistent/", "p.par", "in.dat", "out.wj2"},
     "未処理データファイル[ /nonexistent/in.IGN ]を書き出せません\n理由：No such file or directory\n"
     "未処理データファイルのディレクトリーは --dir または DIR= で指定します\n"},
    {"IgnInAMissingDirectoryByKeyword",
     {"E ", "WRITE=O", "DIR=missing/"},
     kRecord,
     {"p.par", "in.dat", "out.wj2"},
     "未処理データファイル[ missing/in.IGN ]を書き出せません\n理由：No such file or directory\n"
     "未処理データファイルのディレクトリーは --dir または DIR= で指定します\n"},
};

class FailureReason : public testing::TestWithParam<ReasonCase> {};

TEST_P(FailureReason, FollowsTheMessage) {
  const ReasonCase& c = GetParam();
  ConversionRun run;
  run.dir().write("p.par", fixture::parameter_file(c.parameterLines));
  run.dir().write("in.dat", c.input);
  ProcessResult result = run.run(c.arguments);
  std::string console = cp932::to_utf8(result.output);
  EXPECT_EQ(result.status, 255);
  EXPECT_NE(console.find(c.lines), std::string::npos) << console;
  EXPECT_TRUE(own_files(run.dir()).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, FailureReason, testing::ValuesIn(kCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(FailureReason, TheRowLimitOfANewWorksheetNamesTheNewFile) {
  ConversionRun run;
  ProcessResult result = run.convert(fixture::parameter_file({"K"}), std::string(8193, 'a'));
  std::string console = cp932::to_utf8(result.output);
  EXPECT_EQ(result.status, 255);
  EXPECT_NE(console.find("レコード数が８１９２件を越えました\n" + row_limit_hint_text() +
                         "新しい出力ファイル[ out.wj2 ]には上限までの行が入っています\n"),
            std::string::npos)
      << console;
}

// An existing worksheet stays as it was: the hint names no new file.
TEST(FailureReason, TheRowLimitOfAnAppendNamesNoNewFile) {
  ConversionRun run;
  ASSERT_EQ(run.convert(fixture::parameter_file({"K"}), "a").status, 0);
  run.dir().write("p.par", fixture::parameter_file({"K", "WRITE=A"}));
  run.dir().write("in.dat", std::string(8192, 'a'));
  ProcessResult result = run.run({"p.par", "in.dat", "out.wj2"});
  std::string console = cp932::to_utf8(result.output);
  EXPECT_EQ(result.status, 255);
  EXPECT_NE(console.find(row_limit_hint_text()), std::string::npos) << console;
  EXPECT_EQ(console.find("新しい出力ファイル"), std::string::npos) << console;
  EXPECT_NE(console.find("出力ファイル[ out.wj2 ]は元のままです\n"), std::string::npos) << console;
}

}  // namespace
