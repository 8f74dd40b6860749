// The texts a run prints after its start (warning lines, framing faults,
// refusals, the row limit) follow the console's form like every other: the
// UTF-8 console says in UTF-8 exactly what the CP932 console says in CP932.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/record_fixture.h"

namespace {

struct ConsoleCase {
  const char* name;
  std::vector<std::string> parameterLines;  // UTF-8, written in Shift-JIS
  std::string input;
  const char* output;    // the output file's name
  const char* existing;  // its bytes before the run; nullptr: no such file
  const char* text;      // a line the run prints, in UTF-8
};

const ConsoleCase kCases[] = {
    {"unmapped kanji",
     {"J   "},
     std::string("\xFF\xFF", 2) + fixture::jef("亜", 2),
     "out.wj2",
     nullptr,
     "警告：変換できない漢字コードを〓にしたセルが 1 件あります（最初のセル：A1）\n"},
    {"unreadable number",
     {"Z   "},
     "\xF1\x4B\xF2\xC3",
     "out.wj2",
     nullptr,
     "警告：数値として読めないデータを16進の文字列（X'...'）にしたセルが 1 件あります（最初のセル：A1）\n"},
    {"long record",
     {"K  K", "RECFM=L"},
     "abcdefgh\n",
     "out.wj2",
     nullptr,
     "警告：項目定義（1 行目）より長いレコードが 1 件あり、超えた部分は変換していません（最初のレコード：1）\n"},
    {"record descriptor",
     {"K   ", "RECFM=V"},
     std::string("\0\2\0\0", 4),
     "out.wj2",
     nullptr,
     "入力データのレコードの区切りが正しくありません：レコード記述子の長さが 4 未満です（レコード 1、オフセット 0）\n"},
    {"block descriptor",
     {"K   ", "RECFM=VB"},
     std::string("\0\x10\0\0\0\x08\0\0abcd", 12),
     "out.wj2",
     nullptr,
     "入力データのレコードの区切りが正しくありません：ブロック記述子の長さがファイルの残りを越えます（レコード "
     "1、オフセット 0）\n"},
    {"not fixed length",
     {"K  "},
     "abcd",
     "out.wj2",
     nullptr,
     "入力ファイルの大きさ 4 バイトはレコード長 3 バイト（１行目の長さ）の倍数でなく、1 バイト余ります\n"},
    {"CSV append",
     {"K ", "WRITE=A"},
     "ab",
     "out.csv",
     "old\n",
     "エラー：ＣＳＶファイルには追記できません [ out.csv ]\n"},
    {"binary length",
     {"B         "},
     std::string(10, '\0'),
     "out.wj2",
     nullptr,
     "p.par(    1):バイナリ項目(B,U)の長さに誤りがあります  (Max 8 Byte) [ 1 番目の項目]\n"},
    {"code page",
     {"E   ", "CODEPAGE=IBM-999"},
     "\xC1\xC2\xC3\xC4",
     "out.wj2",
     nullptr,
     "p.par(    2):CODEPAGEの値に誤りがあります  (IBM-930, IBM-939, IBM-1390, IBM-1399)\n"},
    {"row limit", {"K"}, std::string(8193, 'a'), "out.wj2", nullptr, "レコード数が８１９２件を越えました\n"},
};

// Runs the case's conversion in a directory of its own, with the options.
ProcessResult run_case(const ConsoleCase& c, const std::vector<std::string>& options) {
  ConversionRun run;
  run.dir().write("p.par", fixture::parameter_file(c.parameterLines));
  run.dir().write("in.dat", c.input);
  if (c.existing) run.dir().write(c.output, c.existing);
  std::vector<std::string> arguments = options;
  arguments.insert(arguments.end(), {"p.par", "in.dat", c.output});
  return run.run(arguments);
}

}  // namespace

TEST(ConsoleForm, TheRunsLaterTextsAreSpelledInTheConsolesForm) {
  for (const ConsoleCase& c : kCases) {
    ProcessResult shiftJis = run_case(c, {});
    ProcessResult utf8 = run_case(c, {"--console=utf-8"});
    EXPECT_NE(utf8.output.find(c.text), std::string::npos) << c.name << ":\n" << utf8.output;
    EXPECT_EQ(utf8.output, cp932::to_utf8(shiftJis.output)) << c.name;
    EXPECT_EQ(utf8.status, shiftJis.status) << c.name;
  }
}
