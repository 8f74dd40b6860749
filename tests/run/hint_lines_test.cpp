// The hint lines end to end: a parameter file and records, the real
// executable, and the exact lines after the counts; the cells are those of
// the same run without hints (a hint changes no byte of the output).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/hex_bytes.h"
#include "support/record_fixture.h"

namespace {

struct HintCase {
  const char* name;
  std::vector<std::string> parameterLines;  // UTF-8
  std::string input;
  long records;
  int rows;
  std::string lines;  // after the counts line, UTF-8
};

const std::string kE1 = fixture::ebcdic("H", 1);

std::string times(const std::string& record, int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += record;
  return bytes;
}

std::vector<HintCase> hint_cases() {
  const std::string abcd = fixture::ebcdic("ABCD", 4);
  return {
      {"OddKanjiField",
       {"E   J  "},
       abcd + fixture::jef("亜", 3),
       1,
       1,
       "ヒント：p.par(    1):J の項目の長さが奇数（3 バイト）で、最後の 1 バイトは変換されません [ 2 番目の項目]\n"},
      {"OddKanjiItem",
       {"E   ", "HEAD1=1 0 3 J"},
       abcd,
       1,
       1,
       "ヒント：p.par(    2):J の値の長さが奇数（3 バイト）で、最後の 1 バイトは変換されません\n"},
      {"TwoDecimalsDigits",
       {"E   P10 "},
       abcd + fixture::packed(1234567, 4),
       1,
       1,
       "ヒント：p.par(    1):P10 の小数桁の数字は最後の 1 つだけが使われ、小数桁は 0 です [ 2 番目の項目]\n"},
      {"LetterOffAField",
       {"E   Z2  ", "C  F"},
       abcd + fixture::zoned(1234, 4),
       1,
       1,
       "ヒント：p.par(    2):出力形式の F（4 桁目）はどの項目の先頭の桁にもなく、使われません\n"},
      {"LetterPastTheFields",
       {"E   ", "C   R"},
       abcd,
       1,
       1,
       "ヒント：p.par(    2):出力形式の R（5 桁目）はどの項目の先頭の桁にもなく、使われません\n"},
      {"HeadItemPastTheRecord",
       {"E   ", "HEAD1=1 2 4 E"},
       abcd,
       1,
       1,
       "ヒント：p.par(    2):HEAD1 の位置がレコード長（1 行目）の 4 バイトを越えています。越えた部分は 0 "
       "として読まれます\n"},
      {"KeyPastTheRecord",
       {"E   ", "LINE2=3 x\"C4C5\""},
       abcd,
       1,
       1,
       "ヒント：p.par(    2):LINE2 の位置がレコード長（1 行目）の 4 バイトを越えています。越えた部分は 0 "
       "として読まれます\n"
       "ヒント：p.par(    2):LINE2 のキーに合うレコードはありませんでした\n"},
      {"RuleLayoutPastTheRecord",
       {"E   ", "LINE1=1", "E E   "},
       abcd,
       1,
       1,
       "ヒント：p.par(    3):項目定義がレコード長（1 行目）の 4 バイトを越えています。越えた部分は 0 "
       "として読まれます\n"},
      // A key in quotes on EBCDIC data: its EBCDIC bytes as the key to write.
      {"QuotedKey",
       {"E   ", "LINE2=0 \"AB\""},
       abcd,
       1,
       1,
       "ヒント：p.par(    2):LINE2 のキーに合うレコードはありませんでした。EBCDIC のデータなら x\"C1C2\" と書きます\n"},
      {"UnmatchedKeysInLineOrder",
       {"E   ", "NEW PAGE=0 x\"C8\"", "HEAD2=0 \"X\" 1 2 E", "LINE2=1 x\"C9\"", "LINE2=0 x\"C9\""},
       abcd,
       1,
       1,
       "ヒント：p.par(    2):NEW PAGE のキーに合うレコードはありませんでした\n"
       "ヒント：p.par(    3):HEAD2 のキーに合うレコードはありませんでした。EBCDIC のデータなら x\"E7\" と書きます\n"
       "ヒント：p.par(    4):LINE2 のキーに合うレコードはありませんでした\n"
       "ヒント：p.par(    5):LINE2 のキーに合うレコードはありませんでした\n"},
      // A key that matched, also behind an earlier rule with the same key.
      {"MatchedKeysGiveNoHint",
       {"E   ", "LINE2=0 x\"C1\"", "LINE2=0 x\"C1\"", "NEW PAGE=1 x\"C2\""},
       abcd + fixture::ebcdic("BCDE", 4),
       2,
       1,
       ""},
      // A run that read no record says nothing of its keys.
      {"NoRecordsNoKeyHint", {"E   ", "LINE2=0 \"AB\""}, "", 0, 0, ""},
      {"BytesWithoutACharacter",
       {"E   E   "},
       "\xC1\xFF\x0E\xC2" + abcd + "\x40\x40\x40\x40" + abcd,
       2,
       2,
       "警告：EBCDIC の表に文字のないバイトを空白にしたセルが 1 件あります（最初のセル：A1）\n"},
      {"EveryRecordEndsWithLf",
       {"E   "},
       times(fixture::ebcdic("ABC", 3) + "\n", 10),
       10,
       10,
       "ヒント：どのレコードも LF で終わっています。テキストモードの転送で行末が付いたテキスト行のようです"
       "（RECFM=L で、行末を除いた項目定義で読めます）\n"},
      // Eight signed zoned numbers agree about as often two bytes apart as
      // four: a ruler whose length is a multiple of that is no mistake.
      {"FewZonedNumbers",
       {"Z   "},
       hex_bytes("F6F0F6C5F4F4F1C3F7F1F4C8F9F3F6C5F6F9F0C6F5F4F0C4F0F5F9C9F2F8F1C4"),
       8,
       8,
       ""},
      // A ruler that reads the line end into an S field means it.
      {"LineEndInAnSField", {"E  S"}, times(fixture::ebcdic("ABC", 3) + "\n", 10), 10, 10, ""},
  };
}

class HintLines : public testing::TestWithParam<HintCase> {};

}  // namespace

TEST_P(HintLines, FollowTheCountsAndTheWarnings) {
  const HintCase& c = GetParam();
  ConversionRun run;
  ProcessResult result = run.convert(fixture::parameter_file(c.parameterLines), c.input);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(cp932::to_utf8(result.output), finished_run_text(c.records, c.rows) + c.lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, HintLines, testing::ValuesIn(hint_cases()),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The hints of a run that stops on a record cut short follow its message:
// the framing the bytes fit, then the parameter lines.
TEST(HintLines, AFailedRunGivesThemAfterItsMessage) {
  ConversionRun run;
  std::string input = times(fixture::ebcdic("ABC", 3) + "\r\n", 9);
  ProcessResult result = run.convert(fixture::parameter_file({"E  J  ", "C R"}), input);
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(
      cp932::to_utf8(result.output),
      started_run_text() + std::string(46, '>') +
          "\n\n入力データを正しく読めなかったか、ファイルが固定長でありません\n"
          "入力ファイルの大きさ 45 バイトはレコード長 6 バイト（１行目の長さ）の倍数でなく、3 バイト余ります\n"
          "ヒント：入力は CR LF で終わるテキスト行のようです。RECFM=L で読めます\n"
          "ヒント：p.par(    1):J の項目の長さが奇数（3 バイト）で、最後の 1 バイトは変換されません [ 2 番目の項目]\n"
          "ヒント：p.par(    2):出力形式の R（3 桁目）はどの項目の先頭の桁にもなく、使われません\n");
}

// Hints are warnings: with --strict the run fails for one.
TEST(HintLines, StrictFailsForAHint) {
  ConversionRun run;
  run.dir().write("p.par", fixture::parameter_file({"E   ", "LINE2=0 \"AB\""}));
  run.dir().write("in.dat", fixture::ebcdic("ABCD", 4));
  ProcessResult result = run.run({"--strict", "p.par", "in.dat", "out.wj2"});
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(cp932::to_utf8(result.output),
            finished_run_text(1, 1) +
                "ヒント：p.par(    2):LINE2 のキーに合うレコードはありませんでした。EBCDIC のデータなら x\"C1C2\" "
                "と書きます\n"
                "\nエラー：警告があるため、変換を失敗とします（--strict）\n");
  EXPECT_FALSE(run.dir().exists("out.wj2"));
}
