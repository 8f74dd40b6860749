// Faults of the disk around the commit of the outputs, injected through the
// fault library: an error when looking at an existing file is never taken
// for "no file", and one when reading its rights gives its reason; a commit whose undo fails too says which file holds
// what; a cleanup step that fails after the outputs are in place is a warning with the file's name, and the next run
// clears what it left.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstring>

#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/injected_faults.h"
#include "support/own_files.h"
#include "support/record_fixture.h"

namespace {

using fixture::ebcdic;
using fixture::zoned;

// Records of "E   Z  "; the S... ones (every third) go to the .IGN.
std::string records(int count) {
  std::string all;
  for (int i = 1; i <= count; ++i) all += ebcdic(i % 3 == 0 ? "S000" : "R000", 4) + zoned(i, 3);
  return all;
}

// Last month's sheet and .IGN beside this month's input.
struct Month {
  explicit Month(const std::string& write = "WRITE=O") {
    ProcessResult earlier = run.convert(parameters(""), records(9));
    EXPECT_EQ(earlier.status, 0) << cp932::to_utf8(earlier.output);
    oldSheet = run.sheet();
    oldIgn = run.dir().read("in.IGN");
    run.dir().write("p.par", parameters(write));
    run.dir().write("in.dat", records(30));
  }
  static std::string parameters(const std::string& write) {
    std::vector<std::string> lines{"E   Z  ", "LINE2=0 x\"E2\"", "DIR=./"};
    if (!write.empty()) lines.push_back(write);
    return fixture::parameter_file(lines);
  }
  ProcessResult convert(const std::vector<std::pair<std::string, std::string>>& faults) {
    InjectedFaults injected(faults);
    return run.run({"p.par", "in.dat", "out.wj2"});
  }
  bool unchanged() const { return run.sheet() == oldSheet && run.dir().read("in.IGN") == oldIgn; }

  ConversionRun run;
  std::string oldSheet;
  std::string oldIgn;
};

std::string text(const ProcessResult& result) { return cp932::to_utf8(result.output); }

// One I/O error when the run looks at an existing output or .IGN: the run
// fails with the reason, and WRITE=A starts no new sheet (the old rows would
// be gone), WRITE=O drops no right of the old file.
TEST(StatErrors, AnErrorLookingAtAFileIsNoMissingFile) {
  struct Case {
    const char* write;
    const char* file;
    const char* message;
  };
  for (const Case& c :
       {Case{"WRITE=A", "out.wj2", "エラー：出力ファイル[ out.wj2 ]を調べられません（Input/output error）\n"},
        Case{"WRITE=O", "out.wj2", "エラー：出力ファイル[ out.wj2 ]を調べられません（Input/output error）\n"},
        Case{"WRITE=A", "in.IGN", "エラー：未処理データファイル[ ./in.IGN ]を調べられません（Input/output error）\n"},
        Case{"WRITE=O", ".out.wj2.hoshizu-intent",
             "記録[ .out.wj2.hoshizu-intent ]から完了も取り消しもできません（Input/output error）"}}) {
    Month month(c.write);
    ProcessResult result = month.convert(InjectedFaults::failing_looks(c.file, 5));
    EXPECT_EQ(result.status, 255) << c.write << c.file;
    EXPECT_NE(text(result).find(c.message), std::string::npos) << text(result);
    EXPECT_TRUE(month.unchanged()) << c.write << c.file;
    EXPECT_TRUE(own_files(month.run.dir()).empty()) << c.write << c.file;
  }
}

// An I/O error when the run reads the rights of the old file it replaces
// (its extended attributes, its ACL among them): the run fails with the
// reason, and the old files stay as they were.
TEST(RightsErrors, AnErrorReadingTheOldFilesRightsGivesItsReason) {
  struct Case {
    const char* write;
    const char* file;
    const char* calls;
    const char* message;
  };
  for (const Case& c : {Case{"WRITE=O", "out.wj2", "listxattr",
                             "エラー：出力ファイルが作成できません [ out.wj2 ]\n理由：Input/output error\n"},
                        Case{"WRITE=A", "out.wj2", "getxattr",
                             "エラー：出力ファイルが作成できません [ out.wj2 ]\n理由：Input/output error\n"},
                        Case{"WRITE=A", "in.IGN", "listxattr",
                             "未処理データファイル[ ./in.IGN ]を書き出せません\n理由：Input/output error\n"}}) {
    Month month(c.write);
    // An attribute for getxattr to read.
    if (::setxattr(month.run.dir().file(c.file).c_str(), "user.origin", "host", 4, 0) != 0)
      GTEST_SKIP() << "no user attributes here: " << std::strerror(errno);
    ProcessResult result = month.convert(InjectedFaults::failing_looks(c.file, 5, c.calls));
    EXPECT_EQ(result.status, 255) << c.write << c.file;
    EXPECT_NE(text(result).find(c.message), std::string::npos) << text(result);
    EXPECT_TRUE(month.unchanged()) << c.write << c.file;
    EXPECT_TRUE(own_files(month.run.dir()).empty()) << c.write << c.file;
  }
}

// The .IGN's exchange fails, and so does taking the sheet back: the run
// says that the sheet holds the new data, the .IGN the old, and that the
// next run settles it from the record; the next run undoes it.
TEST(DoubleFault, AFailedUndoSaysWhichFileHoldsWhat) {
  Month month;
  std::vector<std::pair<std::string, std::string>> faults =
      InjectedFaults::failing_step(2, "5", "renameat2", month.run.dir().file("count"));
  faults.push_back({"HOSHIZU_FAULT_REPEAT", "1"});
  ProcessResult result = month.convert(faults);
  EXPECT_EQ(result.status, 255);
  EXPECT_NE(
      text(result).find("エラー：未処理データファイル[ ./in.IGN ]の名前の付け替えに失敗しました（Input/output error）\n"
                        "置き換えを元に戻すこともできませんでした。出力ファイル[ out.wj2 ]は新しい内容です。"
                        "未処理データファイル[ ./in.IGN ]は元のままです。"
                        "次の実行が記録[ .out.wj2.hoshizu-intent ]から置き換えを完了するか取り消します\n"),
      std::string::npos)
      << text(result);
  EXPECT_EQ(text(result).find("は元のままです\n"), std::string::npos) << text(result);
  EXPECT_NE(month.run.sheet(), month.oldSheet);
  EXPECT_TRUE(month.run.dir().exists(".out.wj2.hoshizu-intent"));
  ProcessResult next = month.convert({});
  EXPECT_EQ(next.status, 0) << text(next);
  EXPECT_NE(text(next).find("前回中断された出力ファイル[ out.wj2 ]の置き換えを取り消しました\n"), std::string::npos)
      << text(next);
  EXPECT_TRUE(own_files(month.run.dir()).empty());
}

// After the outputs are in place, a file that cannot be removed (the old
// sheet at its temporary name, the intent record) is a warning with its
// name; the run still ends with 0, and the next run clears it.
TEST(CleanupWarnings, AFailedRemovalIsAWarningAndTheNextRunClearsIt) {
  struct Case {
    long long step;  // of the run's unlinkat calls: the old sheet, the old .IGN, the record
    const char* named;
  };
  for (const Case& c : {Case{1, "[ .out.wj2.hoshizu-tmp."}, Case{3, "[ .out.wj2.hoshizu-intent ]"}}) {
    Month month;
    ProcessResult result =
        month.convert(InjectedFaults::failing_step(c.step, "5", "unlinkat", month.run.dir().file("count")));
    EXPECT_EQ(result.status, 0) << text(result);
    std::string console = text(result);
    size_t warning = console.find("警告：");
    ASSERT_NE(warning, std::string::npos) << console;
    EXPECT_EQ(console.find(c.named, warning), warning + std::string("警告：").size()) << console;
    EXPECT_NE(console.find("を削除できませんでした（Input/output error）。次の実行が片付けます\n", warning),
              std::string::npos)
        << console;
    const std::string newSheet = month.run.sheet();
    EXPECT_FALSE(own_files(month.run.dir()).empty());
    ProcessResult next = month.convert({});
    EXPECT_EQ(next.status, 0) << text(next);
    EXPECT_EQ(month.run.sheet(), newSheet);
    EXPECT_TRUE(own_files(month.run.dir()).empty()) << text(next);
  }
}

}  // namespace
