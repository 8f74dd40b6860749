// The framing hints of fixed-length records that each end with a LF, end
// to end: read as records of the ruler's length the hint proposes the ruler
// a byte longer (RECFM=L would cut the record whose binary field holds a
// LF), and that ruler reads them without a hint; read as lines (RECFM=L)
// the hint names the fixed records; read as V, records without descriptors
// are named fixed-length records of the ruler's length.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/record_fixture.h"

namespace {

// 14 records of an E, a P and a B field; the third one's binary 10 is 00 0A.
std::vector<std::string> records() {
  std::vector<std::string> all;
  for (int i = 0; i < 14; ++i) {
    all.push_back(fixture::ebcdic("ITEM" + std::to_string(i), 8) + fixture::packed(1000 + 37 * i, 4) +
                  fixture::binary(i == 2 ? 10 : 300 + i, 2));
  }
  return all;
}

ProcessResult convert(ConversionRun& run, const std::string& ruler, const std::string& input,
                      const std::vector<std::string>& options = {}) {
  run.dir().write("p.par", fixture::parameter_file({ruler}));
  run.dir().write("in.dat", input);
  std::vector<std::string> arguments = options;
  for (const char* argument : {"p.par", "in.dat", "out.wj2"}) arguments.push_back(argument);
  return run.run(arguments);
}

// What follows the counts line of a run that read all the records.
std::string after_counts(const ProcessResult& result) {
  std::string console = cp932::to_utf8(result.output);
  size_t counts = console.find("読み込みレコード数");
  return counts == std::string::npos ? console : console.substr(console.find('\n', counts) + 1);
}

const std::string kRuler = "E       P   B ";  // 14 bytes: the records without their LF

}  // namespace

TEST(LineEndHints, FixedRecordsEndingWithLfGetTheLongerRuler) {
  ConversionRun run;
  ProcessResult result = convert(run, kRuler, fixture::lines(records()));
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(
      after_counts(result).find(
          "ヒント：入力は LF で終わる 15 バイトの固定長レコードのようです。レコードの中にも LF があるので RECFM=L "
          "では読めません。項目定義（1 行目）を最後の 1 バイトが S 項目の 15 バイトにすると読めます\n"),
      std::string::npos)
      << after_counts(result);
  EXPECT_EQ(after_counts(result).find("RECFM=L で読めます"), std::string::npos);

  ConversionRun followed;
  result = convert(followed, kRuler + "S", fixture::lines(records()));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(cp932::to_utf8(result.output), finished_run_text(14, 14));
}

TEST(LineEndHints, LinesCutInsideARecordNameTheFixedRecords) {
  ConversionRun run;
  ProcessResult result = convert(run, kRuler, fixture::lines(records()), {"--recfm=L"});
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(
      after_counts(result).find("ヒント：入力は LF で終わる 15 バイトの固定長レコードのようで、レコードの中の LF "
                                "で行が切れています。RECFM=F で、項目定義（1 行目）を最後の 1 バイトが S 項目の 15 "
                                "バイトにすると読めます\n"),
      std::string::npos)
      << after_counts(result);
  // Lines that no LF cuts are what RECFM=L reads: no hint.
  std::vector<std::string> whole = records();
  whole[2] = whole[3];
  ConversionRun text;
  result = convert(text, kRuler, fixture::lines(whole), {"--recfm=L"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(cp932::to_utf8(result.output), finished_run_text(14, 14));
}

TEST(LineEndHints, FixedRecordsReadAsVariableAreNamed) {
  std::string fixed;
  for (int round = 0; round < 2; ++round) {
    for (const std::string& record : records()) fixed += record;
  }
  for (const char* format : {"--recfm=V", "--recfm=VB"}) {
    ConversionRun run;
    ProcessResult result = convert(run, kRuler, fixed, {format});
    EXPECT_EQ(result.status, 255) << format;
    std::string console = cp932::to_utf8(result.output);
    EXPECT_NE(console.find("入力データのレコードの区切りが正しくありません"), std::string::npos) << console;
    EXPECT_NE(console.find("ヒント：入力は記述子でつながっておらず、項目定義（1 行目）と同じ 14 "
                           "バイトの固定長レコードのようです。RECFM=F で読めます\n"),
              std::string::npos)
        << format << "\n"
        << console;
  }
}
