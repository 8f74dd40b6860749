// Reads that fail: a failing disk under the input, the parameter file or the
// gaiji file (made by a library preloaded into the program, which fails the
// reads of one file past a number of its bytes with EIO), and inputs that a
// pipe cuts. A read error is a failure of its own, never the end of the file:
// 255, and every existing file stays as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/fifo_writer.h"
#include "support/injected_faults.h"
#include "support/own_files.h"
#include "support/record_fixture.h"

namespace {

using fixture::ebcdic;
using fixture::zoned;

// While it lives, the programs the test runs read the file whose name ends
// in file as a failing disk does: EIO once `after` bytes of it were read.
class FailingReads : public InjectedFaults {
 public:
  FailingReads(const std::string& file, long long after) : InjectedFaults(failing_reads(file, after)) {}
};

// Records of "E   Z  "; those named S... (all but one in 50) go to the
// unprocessed-data file.
std::string record(int number) {
  char name[8];
  std::snprintf(name, sizeof name, "%c%03d", number % 50 == 1 ? 'R' : 'S', number % 1000);
  return ebcdic(name, 4) + zoned(number % 1000, 3);
}

std::vector<std::string> record_list(int count) {
  std::vector<std::string> list;
  for (int i = 1; i <= count; ++i) list.push_back(record(i));
  return list;
}

std::string joined(const std::vector<std::string>& records, const std::string& between = "") {
  std::string all;
  for (const std::string& one : records) all += one + between;
  return all;
}

// VB blocks of 50 records each.
std::string vb_blocks(const std::vector<std::string>& records) {
  std::string all;
  for (size_t at = 0; at < records.size(); at += 50) {
    size_t end = std::min(records.size(), at + 50);
    all += fixture::vb_block({records.begin() + static_cast<long>(at), records.begin() + static_cast<long>(end)});
  }
  return all;
}

std::string parameters(const std::string& keywords) {
  std::vector<std::string> lines = {"E   Z  ", "LINE2=0 x\"E2\"", "DIR=./"};
  if (!keywords.empty()) lines.push_back(keywords);
  return fixture::parameter_file(lines);
}

struct InputCase {
  const char* name;
  const char* keywords;
  std::string input;
  long long failAfter;
};

const std::vector<std::string> kMany = record_list(200'000);

const InputCase kInputCases[] = {
    {"Fixed", "WRITE=O", joined(record_list(553)), 300 * 7},
    {"Lines", "RECFM=L\nWRITE=O", joined(kMany, "\n"), 1 << 20},
    {"Variable", "RECFM=V\nWRITE=O", fixture::v_records(kMany), 1 << 20},
    {"VariableBlocked", "RECFM=VB\nWRITE=O", vb_blocks(kMany), 1 << 20},
};

class InputReadError : public testing::TestWithParam<InputCase> {};

TEST_P(InputReadError, FailsTheRunAndLeavesTheOldFiles) {
  const InputCase& c = GetParam();
  ConversionRun run;
  run.dir().write("out.wj2", "last month's sheet");
  run.dir().write("in.IGN", "last month's records");
  ProcessResult result;
  {
    FailingReads failing("in.dat", c.failAfter);
    result = run.convert(parameters(c.keywords), c.input);
  }
  EXPECT_EQ(result.status, 255);
  std::string console = cp932::to_utf8(result.output);
  EXPECT_NE(console.find("\n\n入力ファイル[ in.dat ]の読み込みに失敗しました（Input/output error）\n"
                         "出力ファイル[ out.wj2 ]と未処理データファイル[ ./in.IGN ]は元のままです\n"),
            std::string::npos)
      << console;
  EXPECT_EQ(console.find("done"), std::string::npos) << console;
  EXPECT_EQ(run.sheet(), "last month's sheet");
  EXPECT_EQ(run.dir().read("in.IGN"), "last month's records");
  EXPECT_TRUE(own_files(run.dir()).empty());

  // A new output of a run that could not read its input is not kept either.
  ConversionRun fresh;
  {
    FailingReads failing("in.dat", c.failAfter);
    EXPECT_EQ(fresh.convert(parameters(c.keywords), c.input).status, 255);
  }
  EXPECT_FALSE(fresh.dir().exists("out.wj2"));
  EXPECT_FALSE(fresh.dir().exists("in.IGN"));
}

INSTANTIATE_TEST_SUITE_P(Inputs, InputReadError, testing::ValuesIn(kInputCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The shim itself: below its budget the file reads as usual.
TEST(InputReadError, AReadErrorPastTheEndChangesNothing) {
  ConversionRun plain, failing;
  std::string input = joined(record_list(20));
  ASSERT_EQ(plain.convert(parameters(""), input).status, 0);
  FailingReads reads("in.dat", 1 << 20);
  ProcessResult result = failing.convert(parameters(""), input);
  EXPECT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  EXPECT_EQ(failing.sheet(), plain.sheet());
}

// A VB file cut inside its last block at a record's end: refused by name
// (its block descriptor promises more than the file holds), and so through
// a pipe and a FIFO, where the end is found only when it comes.
TEST(CutBlock, IsRefusedThroughAPipeAndAFifoAsByName) {
  std::vector<std::string> records = record_list(1000);
  std::string whole = vb_blocks(records);
  std::string cut = whole.substr(0, whole.size() - 5 * 11);  // the last 5 records of 7 bytes and their RDWs
  const std::string message =
      "\n\n入力データのレコードの区切りが正しくありません：ブロック記述子の長さがファイルの残りを越えます"
      "（レコード 951、オフセット " +
      std::to_string(19 * (4 + 50 * 11)) + "）\n";
  ConversionRun byName;
  ProcessResult named = byName.convert(parameters("RECFM=VB"), cut);
  EXPECT_EQ(named.status, 255);
  EXPECT_NE(cp932::to_utf8(named.output).find(message), std::string::npos) << cp932::to_utf8(named.output);

  ConversionRun piped;
  piped.dir().write("p.par", parameters("RECFM=VB"));
  ProcessResult fromPipe = piped.run({"p.par", "/dev/stdin", "out.wj2"}, cut);
  EXPECT_EQ(fromPipe.status, 255);
  EXPECT_NE(cp932::to_utf8(fromPipe.output).find(message), std::string::npos) << cp932::to_utf8(fromPipe.output);
  EXPECT_FALSE(piped.dir().exists("out.wj2"));

  ConversionRun fifo;
  fifo.dir().write("p.par", parameters("RECFM=VB"));
  FifoWriter writer(fifo.dir().file("in.dat"), cut);
  ProcessResult fromFifo = fifo.run({"p.par", "in.dat", "out.wj2"});
  EXPECT_EQ(fromFifo.status, 255);
  EXPECT_NE(cp932::to_utf8(fromFifo.output).find(message), std::string::npos) << cp932::to_utf8(fromFifo.output);
  EXPECT_FALSE(fifo.dir().exists("out.wj2"));
}

// The parameter file and the gaiji file: a read error refuses the run
// before any output is made, where it once ended the file as its end does.
TEST(TextReadError, TheParameterFileAndTheGaijiFileRefuseTheRun) {
  ConversionRun run;
  run.dir().write("in.dat", joined(record_list(3)));
  std::string parameterFile = fixture::parameter_file({"E   Z  ", "; " + std::string(200, 'x'), "WRITE=O"});
  run.dir().write("p.par", parameterFile);
  run.dir().write("out.wj2", "old sheet");
  {
    FailingReads failing("p.par", 20);
    ProcessResult result = run.run({"p.par", "in.dat", "out.wj2"});
    EXPECT_EQ(result.status, 255);
    EXPECT_NE(cp932::to_utf8(result.output)
                  .find("パラメーターファイル[ p.par ]の読み込みに失敗しました（Input/output error）\n"),
              std::string::npos)
        << cp932::to_utf8(result.output);
  }
  run.dir().write("g.GAI", "B0A1 F040\nB0A2 F041\nB0A3 F042\n");
  {
    FailingReads failing("g.GAI", 12);
    ProcessResult result = run.run({"--gaiji=g.GAI", "p.par", "in.dat", "out.wj2"});
    EXPECT_EQ(result.status, 255);
    EXPECT_NE(cp932::to_utf8(result.output)
                  .find("エラー：外字ファイル[ g.GAI ]の読み込みに失敗しました（Input/output error）\n"),
              std::string::npos)
        << cp932::to_utf8(result.output);
  }
  EXPECT_EQ(run.sheet(), "old sheet");
}

}  // namespace
