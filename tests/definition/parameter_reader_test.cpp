#include "definition/parameter_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cli/usage.h"
#include "platform/cp932.h"
#include "support/case_names.h"
#include "support/console_capture.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace {

// One reading of parameter text as "p.par", with what it printed.
struct Reading {
  std::unique_ptr<ConversionDefinition> definition = std::make_unique<ConversionDefinition>();
  ColumnWidths widths{};
  int result = 0;
  std::string messages;  // UTF-8
};

// The capture is created before the reader runs and its text is taken before it goes out of scope,
// so messages holds what the reader printed and nothing from the checks. The work buffer is
// scratch space and ends with this function, while the definition and widths live on in the
// returned Reading.
std::unique_ptr<Reading> read_text(const std::string& text) {
  auto reading = std::make_unique<Reading>();
  auto buffer = std::make_unique<WorkBuffer>();
  ConsoleCapture capture;
  MemoryLines lines(text);
  reading->result = read_parameter_lines(lines, "p.par", *reading->definition, reading->widths, *buffer);
  reading->messages = capture.text();
  return reading;
}

// Starts with a line feed, so a blank line separates it from the faults. It is printed once after
// them, however many there are.
const std::string kClosing = "\n上記の設定に誤りがあります\n";

std::string unknown_line(int line) {
  char prefix[32];
  std::snprintf(prefix, sizeof prefix, "p.par(%5d):", line);
  return prefix + std::string("パラメーターの指定に誤りがあります\n");
}

}  // namespace

TEST(ParameterReader, OneFieldLineIsAWholeDefinition) {
  for (const char* text : {"E  Z2  \n", "E  Z2  ", "E  Z2  \n\n"}) {
    auto reading = read_text(text);
    EXPECT_EQ(reading->result, 0) << text;
    EXPECT_EQ(reading->messages, "") << text;
    EXPECT_EQ(reading->definition->layoutCount, 1) << text;
    EXPECT_EQ(reading->definition->layouts[0].fieldCount, 2) << text;
  }
}

TEST(ParameterReader, OnlyLineTwoMayBeAnEmptyFormatLine) {
  auto reading = read_text("E\n\n\n;\n\n");
  EXPECT_EQ(reading->result, -1);
  EXPECT_EQ(reading->messages, unknown_line(3) + unknown_line(5) + kClosing);
}

struct KindCase {
  std::string lines;  // after "E\nC\n", so that line 3 is the first one tried
  bool accepted;
};

class LineKind : public testing::TestWithParam<KindCase> {};

TEST_P(LineKind, KeywordsMatchAtTheStartOverTheirOwnLength) {
  auto reading = read_text("E\nC\n" + GetParam().lines);
  EXPECT_EQ(reading->result, GetParam().accepted ? 0 : -1);
  EXPECT_EQ(reading->messages, GetParam().accepted ? "" : unknown_line(3) + kClosing);
}

// A keyword has to begin in the first column and be spelled exactly up to its equals sign, apart
// from case. TITLE has no equals sign, so "TITLES and more" also opens a title block, and the
// three lines after it belong to the block: fields, format, text. The empty line in
// "Title\nK\n\n3\n" is therefore a format line and no fault. A comment needs its semicolon in the
// first column too.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineKind,
    testing::Values(KindCase{"head1=1 0 1 E\n", true}, KindCase{"Head2=0 \"A\" 1 1 e\n", true},
                    KindCase{"line1=3\n", true}, KindCase{"LINE2=0 \"A\"\n", true}, KindCase{"page=9\n", true},
                    KindCase{"new page=0 \"A\"\n", true}, KindCase{"col=b 5\n", true}, KindCase{"dir=x\n", true},
                    KindCase{"write=a\n", true}, KindCase{"zero=n\n", true}, KindCase{"space=n\n", true},
                    KindCase{"decimal=n\n", true}, KindCase{"locate=b2\n", true},
                    KindCase{"Title\nK\n\n3\n", true}, KindCase{"TITLES and more\nK N\nC\n3\n", true},
                    KindCase{";comment\n", true}, KindCase{";\n", true},
                    KindCase{" HEAD1=1 0 1 E\n", false}, KindCase{"HEAD1 =1 0 1 E\n", false},
                    KindCase{"NEW  PAGE=0 \"A\"\n", false}, KindCase{"HEAD3=1\n", false},
                    KindCase{"TITL\n", false}, KindCase{"\n", false}, KindCase{" ;x\n", false},
                    KindCase{"E  Z2\n", false}, KindCase{"C\n", false}, KindCase{"\xBAL=B 5\n", false}),
                         CaseIndexName());

TEST(ParameterReader, EveryFaultyLineIsReportedInFileOrder) {
  auto reading = read_text("E  \nHEAD1=0 0 1 E\n;fine\nPAGE=0\nbogus\nLOCATE=B2\n");
  EXPECT_EQ(reading->result, -1);
  EXPECT_EQ(reading->messages,
            "p.par(    2):HEAD1の行番号に誤りがあります\n"
            "p.par(    4):PAGEの値に誤りがあります\n" +
                unknown_line(5) + kClosing);
}

TEST(ParameterReader, FaultyLineOneIsReportedAndTheRestStillRead) {
  struct Case {
    std::string text;
    std::string messages;
  };
  for (const Case& c : {
           Case{"E\tZ\nCF\nbogus\n",
                "p.par(    1):フィールドの定義に誤りがあります\n" + unknown_line(3) + kClosing},
           // A blank line 1, as in a skeleton of the record dump: line 2 of C, E
           // and F is a format line, line 3 of other digits a line of no kind.
           Case{"\nCEFF\n1234\n",
                "p.par(    1):フィールド定義の先頭文字に誤りがあります  (E,J,Z,P,K,N,S)\n" + unknown_line(3) +
                    "ヒント：p.par(    3):/D のひな形の 16 進ダンプ行のようです。消すか、先頭に ; を付けてコメントにしてください\n" +
                    kClosing},
       }) {
    auto reading = read_text(c.text);
    EXPECT_EQ(reading->result, -1);
    EXPECT_EQ(reading->messages, c.messages);
    EXPECT_EQ(reading->definition->layoutCount, 0);
  }
}

TEST(ParameterReader, LayoutAfterLine1GoesToTheRuleAndTakesTheFormatLine) {
  // A format letter is looked up in the column where its field begins. Under "Z2  N" the fields
  // begin in columns 0 and 4, so the F in column 3 of "   F," belongs to no field: the first field
  // keeps the default V and the second takes the comma. The third layout comes right after the
  // LINE2 rule and has no format line.
  auto reading = read_text("E  E  \nLINE1=5\nZ2  N\n   F,\nLINE2=0 \"K\" 2 H\nS E\n");
  ASSERT_EQ(reading->result, 0) << reading->messages;
  const ConversionDefinition& definition = *reading->definition;
  ASSERT_EQ(definition.layoutCount, 3);
  EXPECT_EQ(definition.line1Rules.at(0).layoutIndex, 1);
  EXPECT_EQ(definition.line2Rules.at(0).layoutIndex, 2);
  EXPECT_EQ(definition.layouts[1].fields[0].formatLetter, 'V');
  EXPECT_EQ(definition.layouts[1].fields[1].formatLetter, ',');
  EXPECT_EQ(definition.layouts[0].fields[1].formatLetter, 'L');
  EXPECT_EQ(definition.layouts[2].fields[1].typeLetter, 'E');
}

TEST(ParameterReader, OnlyTheVeryNextLineCanBeTheRulesLayout) {
  struct Case {
    std::string text;
    std::string messages;
    std::vector<int> ruleLayouts;  // layoutIndex of each LINE1 and then each LINE2 rule
  };
  // Index 0 means the rule falls back on the first layout. A comment or another keyword between
  // the rule and the layout ends the chance; with LINE1=5 followed by LINE1=6, only the second
  // rule gets the layout. In the faulty row, "Z4 " is three columns wide and cannot hold four
  // decimals, so the rule stays at 0 and the C after it is a line of no kind.
  for (const Case& c : {
           Case{"E\nLINE1=5\n;comment\nE  \n", unknown_line(4) + kClosing, {0}},
           Case{"E\nLINE1=5\nHEAD1=1 0 1 E\n", "", {0}},
           Case{"E\nLINE1=5\nLINE1=6\nE\n", "", {0, 1}},
           // A refused LINE1 line gives the next line no chance.
           Case{"E\nLINE1=0\nE  \n", "p.par(    2):LINE1の行番号に誤りがあります\n" + unknown_line(3) + kClosing, {}},
           // A faulty layout: reported, and the line after it is no format line.
           Case{"E\nLINE2=0 \"A\"\nZ4 \nC\n",
                "p.par(    3):小数桁が大きすぎます [ 1 番目の項目]\n" + unknown_line(4) + kClosing, {0}},
           // A format line only right after a layout, not after a comment.
           Case{"E\nLINE1=5\nE\n;\nC\n", unknown_line(5) + kClosing, {1}},
       }) {
    auto reading = read_text(c.text);
    EXPECT_EQ(reading->messages, c.messages) << c.text;
    EXPECT_EQ(reading->result, c.messages.empty() ? 0 : -1) << c.text;
    std::vector<int> ruleLayouts;
    for (const LineRule& rule : reading->definition->line1Rules) ruleLayouts.push_back(rule.layoutIndex);
    for (const LineRule& rule : reading->definition->line2Rules) ruleLayouts.push_back(rule.layoutIndex);
    EXPECT_EQ(ruleLayouts, c.ruleLayouts) << c.text;
    // Each layout after the first belongs to one rule, so the total must be 1 plus the number of
    // rules whose index is above 0. A layout that was refused must not be counted.
    int layouts = 1 + static_cast<int>(std::count_if(ruleLayouts.begin(), ruleLayouts.end(), [](int i) { return i > 0; }));
    EXPECT_EQ(reading->definition->layoutCount, layouts) << c.text;
  }
}

TEST(ParameterReader, AfterThirtySixLayoutsTheNextLineIsAlwaysTooMany) {
  std::string text = "E\n";
  for (int i = 0; i < 35; ++i) text += "LINE1=" + std::to_string(i + 1) + "\nEE\n";
  text += "LINE1=99\nE\nLINE2=0 \"A\"\n;comment\nLINE1=98\nPAGE=5\n";
  auto reading = read_text(text);
  const std::string tooMany = "LINE1, LINE2の拡張機能の指定が多すぎます  (Max 36 個)\n";
  // Once the limit is reached, the line after a rule is used up by this message whatever it holds:
  // a layout, a comment or PAGE=5. The rules themselves are still accepted, as LINE1=99 shows by
  // its entry with layout 0.
  EXPECT_EQ(reading->messages, "p.par(   73):" + tooMany + "p.par(   75):" + tooMany + "p.par(   77):" + tooMany + kClosing);
  EXPECT_EQ(reading->definition->layoutCount, 36);
  EXPECT_EQ(reading->definition->line1Rules[34].layoutIndex, 35);
  EXPECT_EQ(reading->definition->line1Rules[35].layoutIndex, 0);
  EXPECT_EQ(reading->definition->pageLength, 0);  // the PAGE line was not read as a keyword
}

TEST(ParameterReader, TitleBlockLinesAreCheckedInTheirPlaceButNeverAppliedAsKeywords) {
  auto reading = read_text("E\nTITLE\nHEAD1=1 0 1 E\n\t\nPAGE=0\n;c\nbogus\n");
  const std::string fieldFault = "フィールドの定義に誤りがあります\n";
  EXPECT_EQ(reading->messages, "p.par(    3):" + fieldFault + "p.par(    4):" + fieldFault + unknown_line(7) + kClosing);
  // The title counts as given although two of its lines are faulty.
  EXPECT_TRUE(reading->definition->hasTitle);
  EXPECT_EQ(reading->definition->head1Count(), 0);
}

TEST(ParameterReader, FileEndingInATitleBlockFailsAtOnce) {
  struct Case {
    std::string text;
    std::string message;
  };
  // Each text stops one line later within the block, and the message tells which part is missing.
  // The number is that of the last line present, since the missing one has none.
  for (const Case& c : {
           Case{"E\nPAGE=0\nTITLE\n", "p.par(    3):TITLEのフィールド設定が読めません\n"},
           Case{"E\nPAGE=0\nTITLE\nE\n", "p.par(    4):TITLEの出力フィールド設定が読めません\n"},
           Case{"E\nPAGE=0\nTITLE\nE\nC", "p.par(    5):TITLEのフィールド項目が読めません\n"},
       }) {
    auto reading = read_text(c.text);
    EXPECT_EQ(reading->result, -1);
    // The fault before it is reported, the closing line is not.
    EXPECT_EQ(reading->messages, "p.par(    2):PAGEの値に誤りがあります\n" + c.message) << c.text;
  }
}

TEST(ParameterReader, AnOverLongLineEndsTheReadingAtItsNumber) {
  // 8192 bytes with the LF fit; 8193 are too long.
  auto fits = read_text("E\n;" + std::string(8190, 'x') + "\n");
  EXPECT_EQ(fits->result, 0);
  EXPECT_EQ(fits->messages, "");

  // The rest of the long line, and every line after it, is left unread.
  auto reading = read_text("E\nPAGE=x\n;" + std::string(8191, 'x') + "\n;" + std::string(20000, 'y') + "\nbogus\n");
  EXPECT_EQ(reading->result, -1);
  EXPECT_EQ(reading->messages,
            "p.par(    2):PAGEの値に誤りがあります\np.par(    3):１レコードが長すぎます  (Max 8192 Byte)\n" + kClosing);
}

TEST(ParameterReader, OverLongLineOneEndsTheReadingAtOnce) {
  auto reading = read_text("S" + std::string(8192, ' ') + "\nbogus\n");
  EXPECT_EQ(reading->result, -1);
  EXPECT_EQ(reading->messages, "p.par(    1):１レコードが長すぎます  (Max 8192 Byte)\n");
  auto longest = read_text("S" + std::string(8191, ' '));
  EXPECT_EQ(longest->result, 0);
  // The blanks after a type letter belong to its field, so a lone S with 8191 blanks is one field
  // as long as the longest line.
  EXPECT_EQ(longest->definition->layouts[0].fields[0].length, 8192);
}

TEST(ParameterReader, EveryKeywordReachesItsParser) {
  // One line per keyword, with COL given twice, and values that differ from the defaults, so that
  // a keyword sent to the wrong parser would show in the checks below.
  auto reading = read_text(
      "E  Z2  \n"
      "HEAD1=1 0 2 E\nHEAD2=0 x\"F1\" 2 3 Z1 ,\nLINE1=4 3 H\nLINE2=1 \"AB\"\nPAGE=60\nNEW PAGE=0 x\"C8\"\n"
      "COL=C 9\nCOL=NONE\nDIR=out/\nWRITE=A\nZERO=None\nSPACE=None\nDECIMAL=None\nLOCATE=B$3\n");
  ASSERT_EQ(reading->result, 0) << reading->messages;
  const ConversionDefinition& d = *reading->definition;
  EXPECT_EQ(d.head1Count(), 1);
  EXPECT_EQ(d.head2Count(), 1);
  EXPECT_EQ(d.head2Items[0].formatLetter, ',');
  EXPECT_EQ(d.line1Rules.at(0).count, 3);
  EXPECT_EQ(d.line2Rules.at(0).keyOffset, 1);
  EXPECT_EQ(d.pageLength, 60);
  EXPECT_EQ(d.pageResetRules.size(), 1u);
  EXPECT_EQ(reading->widths[2], 9);
  // COL=NONE switches off the derived widths only; the width 9 set for column C just before it is
  // kept.
  EXPECT_FALSE(d.deriveColumnWidths);
  EXPECT_EQ(d.unprocessedDir, "out/");
  EXPECT_EQ(d.writeMode, 'A');
  EXPECT_FALSE(d.zeroOutput || d.spaceOutput || d.decimalOutput);
  // In B$3 the mark stands after the column letter and makes the column absolute but not the row.
  // Both are stored counted from zero, so B is 1 and row 3 is 2.
  EXPECT_TRUE(d.locateGiven && d.locateColumnAbsolute && !d.locateRowAbsolute);
  EXPECT_EQ(d.locateColumn, 1);
  EXPECT_EQ(d.locateRow, 2);
}

TEST(ParameterReader, KeywordSettingsStartFromTheirDefaults) {
  auto definition = std::make_unique<ConversionDefinition>();
  // Leftovers of an earlier reading in the same definition. The text below has none of these
  // keywords, so the expected values can only come from the reader resetting them before its first
  // line.
  definition->unprocessedDir = "old";
  definition->zeroOutput = definition->spaceOutput = definition->decimalOutput = false;
  definition->locateRow = 5;
  definition->locateColumn = 6;
  auto buffer = std::make_unique<WorkBuffer>();
  ColumnWidths widths{};
  MemoryLines lines("E\n");
  ASSERT_EQ(read_parameter_lines(lines, "p.par", *definition, widths, *buffer), 0);
  EXPECT_EQ(definition->unprocessedDir, "");
  EXPECT_TRUE(definition->zeroOutput && definition->spaceOutput && definition->decimalOutput);
  EXPECT_EQ(definition->locateRow, 0);
  EXPECT_EQ(definition->locateColumn, 0);
}

namespace {

// The counterpart of read_text for a path: opening the file, its end marks and its line ends are
// part of what is tested, and those messages are caught as well.
std::unique_ptr<Reading> read_file(const std::string& path) {
  auto reading = std::make_unique<Reading>();
  auto buffer = std::make_unique<WorkBuffer>();
  ConsoleCapture capture;
  reading->result = read_parameter_file(path.c_str(), *reading->definition, reading->widths, *buffer);
  reading->messages = capture.text();
  return reading;
}

}  // namespace

TEST(ParameterFile, MissingAndEmptyFilesHaveTheirMessages) {
  TempDir dir;
  auto missing = read_file(dir.file("none.par"));
  EXPECT_EQ(missing->result, -1);
  EXPECT_EQ(missing->messages, "パラメーターファイル[ " + dir.file("none.par") + " ]がありません\n");
  // A file that begins with the end mark is treated like one of zero bytes. The literal is split
  // because E is a hex digit: written together, \x1AE would be read as a single escape.
  for (const char* bytes : {"", "\x1A" "E\n"}) {
    std::string path = dir.write("empty.par", bytes);
    auto empty = read_file(path);
    EXPECT_EQ(empty->result, -1);
    EXPECT_EQ(empty->messages, "パラメーターファイル[ " + path + " ]が読めません\n");
  }
}

TEST(ParameterFile, ReadsDosTextWithCrLfUpToControlZ) {
  TempDir dir;
  // End marks and line ends may pad the file after its end mark.
  auto reading = read_file(dir.write("p.par", "E  Z2  \r\nC  F\r\nPAGE=5\r\n\x1A\x1A\r\n\x1A"));
  ASSERT_EQ(reading->result, 0) << reading->messages;
  // The letters are found at the columns of E and Z2 as in text with plain line feeds, so the
  // carriage return is not taken as part of a line.
  EXPECT_EQ(reading->definition->layouts[0].fields[0].formatLetter, 'C');
  EXPECT_EQ(reading->definition->layouts[0].fields[1].formatLetter, 'F');
  EXPECT_EQ(reading->definition->pageLength, 5);
}

TEST(ParameterFile, TextAfterAnEndMarkIsRefusedNotDropped) {
  TempDir dir;
  std::string path = dir.write("p.par", "E  Z2  \r\nC  F\r\nPAGE=5\r\n\x1A" "ZERO=NONE\r\n");
  auto reading = read_file(path);
  EXPECT_EQ(reading->result, -1);
  // The number is that of the line holding the mark. The text behind it must cause a refusal,
  // because ZERO=NONE would otherwise be lost without a word.
  EXPECT_EQ(reading->messages, path + "(    4):ファイルの途中に終端記号(0x1A)があります\n" + kClosing);
}

TEST(ParameterFile, FaultyFileEndsTheProgramBeforeTheOutputIsMade) {
  TempDir dir;
  dir.write("bad.par",
            "E    Z2  \r\n"
            "C    F\r\n"
            "HEAD1=1 0 300 E\r\n"
            ";a comment\r\n"
            "COL=IW 5\r\n"
            "LOCATE=B0\r\n"
            "WRITE=O\r\n"
            "LINE1=5 3 X\r\n");
  // Nine bytes are one record for the layout above: E takes five columns and Z2 four. The input is
  // usable, so the failure comes from the parameter file alone.
  dir.write("in", std::string(9, '\x40'));
  ProcessResult result = run_hoshizu({"bad.par", "in", "out"}, "", dir.path());
  // The program prints its banner before the faults, so the same banner is captured here as raw
  // bytes to stand in front of them. The inner scope ends the capture before the checks run.
  std::string banner;
  {
    ConsoleCapture capture;
    print_banner();
    banner = capture.bytes();
  }
  // A result of -1 leaves the process as 255, since an exit status keeps only the low eight bits.
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.output, banner + cp932::from_utf8("bad.par(    3):HEAD1の文字列の長さに誤りがあります  (Max 239 Byte)\n"
                                                     "bad.par(    5):COLの列番号に誤りがあります\n"
                                                     "bad.par(    6):LOCATE(1...8191)の指定に誤りがあります\n"
                                                     "bad.par(    8):LINE1の拡張機能 [H] の指定に誤りがあります\n"
                                                     "\n上記の設定に誤りがあります\n"));
  EXPECT_FALSE(dir.exists("out"));
}

TEST(ParameterFile, SoundFileDrawsNoReaderMessage) {
  TempDir dir;
  dir.write("good.par", "E    Z2  \nC    F\nLINE1=1\nE\nTITLE\nE\nC\nHeading\n");
  dir.write("in", std::string(9, '\x40'));
  ProcessResult result = run_hoshizu({"good.par", "in", "out"}, "", dir.path());
  // The program writes CP932 while the literals here are UTF-8; without the conversion the search
  // for the Japanese closing line could not find it even if it were there.
  std::string output = cp932::to_utf8(result.output);
  EXPECT_EQ(output.find("good.par("), std::string::npos) << output;
  EXPECT_EQ(output.find("上記の設定に誤りがあります"), std::string::npos) << output;
}

TEST(ParameterReader, TheDateLetterTakesNumberFieldsOfSixDigitsOrMoreWithoutDecimals) {
  struct {
    const char* text;
    const char* messages;  // before the closing line; "" when the file is accepted
  } cases[] = {
      {"Z       N       P   P    B  U   \nD       d       D   D    D  D\n", ""},
      {"E Z2      \n  D\n", "p.par(    2):日付(D)の項目に小数桁は指定できません [ 2 番目の項目]\n"},
      {"S E       \n  D\n", "p.par(    2):日付(D)は数値の項目(Z,P,N,B,U)に指定してください [ 2 番目の項目]\n"},
      {"S   \nD\n", ""},  // an S field makes no cell: its letter does nothing
      {"Z    \nD\n", "p.par(    2):日付(D)の項目は6桁以上にしてください [ 1 番目の項目]\n"},
      {"P  U \nD  D\n", "p.par(    2):日付(D)の項目は6桁以上にしてください [ 1 番目の項目]\n"},
      {"E\n\nLINE1=2\nZ2      \nD\n", "p.par(    5):日付(D)の項目に小数桁は指定できません [ 1 番目の項目]\n"},
      {"E\nTITLE\nK  \nD\nhead\n", "p.par(    4):日付(D)は数値の項目(Z,P,N,B,U)に指定してください [ 1 番目の項目]\n"},
      {"E\n\nHEAD1=1 0 8 Z D\nHEAD2=0 \"A\" 1 4 P d\nHEAD1=1 0 4 U D\n", ""},
      {"E\n\nHEAD1=1 0 8 Z2 D\n", "p.par(    3):HEAD1の日付(D)に小数桁は指定できません\n"},
      {"E\n\nHEAD2=0 \"A\" 1 8 E D\n", "p.par(    3):HEAD2の日付(D)は数値の型(Z,P,N,B,U)に指定してください\n"},
      {"E\n\nHEAD1=1 0 2 B D\n", "p.par(    3):HEAD1の日付(D)は6桁以上にしてください\n"},
  };
  for (const auto& c : cases) {
    auto reading = read_text(c.text);
    bool accepted = *c.messages == '\0';
    EXPECT_EQ(reading->result, accepted ? 0 : -1) << c.text;
    EXPECT_EQ(reading->messages, accepted ? "" : c.messages + kClosing) << c.text;
  }
  // The rows above show only that the letter is accepted; this reading shows that it is stored, in
  // layout fields and in a HEAD1 item alike.
  auto reading = read_text("Z       P   \nD       D\nHEAD1=1 0 7 Z D\n");
  ASSERT_EQ(reading->result, 0);
  EXPECT_EQ(reading->definition->layouts[0].fields[0].formatLetter, 'D');
  EXPECT_EQ(reading->definition->layouts[0].fields[1].formatLetter, 'D');
  EXPECT_EQ(reading->definition->head1Items[0].formatLetter, 'D');
}
