// /D with --guess, through the real executable: the skeleton starts with a
// guessed ruler and keeps every other line of the plain skeleton; a length
// of 0 has the record shape guessed from the input.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/host_text.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace {

std::string sj(const std::string& utf8) { return cp932::from_utf8(utf8); }

const std::string kSales = std::string(HOSHIZU_SOURCE_DIR) + "/examples/sales.dat";

std::string read_sales() {
  TempDir dir;
  return run_process("/bin/cat", {kSales}).output;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string written(const std::string& name) { return sj("\nファイル[ " + name + " ]に書き込まれました\n"); }

// The plain skeleton made from a guessed one: line 1 blank, the format
// line taken out, the hex lines no comments, and the notes, the RECFM line
// and the rules with their layouts (the lines before the template that are
// no comments) taken out.
std::string without_guess(const std::string& skeleton) {
  std::vector<std::string> lines = lines_of(skeleton);
  std::string plain = std::string(lines[0].size(), ' ') + "\n" + lines[2].substr(1) + "\n" + lines[3].substr(1) + "\n";
  size_t i = 4;
  for (; i < lines.size() && lines[i] != sj(";　フィールド設定"); ++i) {
    if (lines[i].rfind(sj(";   推定"), 0) == 0 || lines[i].rfind(sj(";         IBM"), 0) == 0) continue;
    if (lines[i].rfind(";", 0) == 0) plain += lines[i] + "\n";
  }
  for (; i < lines.size(); ++i) plain += lines[i] + "\n";
  return plain;
}

std::string descriptor(size_t length) {
  return {static_cast<char>(length >> 8), static_cast<char>(length & 0xFF), '\0', '\0'};
}

}  // namespace

// Whatever the records, the guess only adds its lines.
TEST(GuessedDump, KeepsEveryLineOfThePlainSkeleton) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> values;  // input, length, number
  };
  const Case cases[] = {
      {"the dump's own six bytes", "\xC1\xC2\x40\xF1\xF2\x0D", {"in.dat", "6", "1"}},
      {"a detail record of the example", read_sales(), {"in.dat", "80", "5"}},
      {"a header record of the example", read_sales(), {"in.dat", "80", "26"}},
      {"a record of one byte", "\x01\x02\x03", {"in.dat", "1", "2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("in.dat", c.bytes);
    std::vector<std::string> plainArguments{"/D", c.values[0], c.values[1], c.values[2], "plain.par"};
    std::vector<std::string> guessArguments{"/D", c.values[0], c.values[1], c.values[2], "guess.par", "--guess"};
    ASSERT_EQ(run_hoshizu(plainArguments, "", dir.path()).status, 0);
    ProcessResult guessed = run_hoshizu(guessArguments, "", dir.path());
    EXPECT_EQ(guessed.status, 0);
    EXPECT_EQ(guessed.output, written("guess.par"));
    std::string skeleton = dir.read("guess.par");
    EXPECT_EQ(lines_of(skeleton)[0].size(), std::stoul(c.values[1]));
    EXPECT_EQ(without_guess(skeleton), dir.read("plain.par"));
  }
}

// The example's ruler and the rules for its page headers and trailers in
// one step, whichever record is dumped: the skeleton converts as written.
TEST(GuessedDump, GuessesTheExamplesLengthRulerAndRules) {
  const std::vector<std::string> expected = {
      "S E     E               J               Z      P     N       K       S          ",
      "  L     L               L               ,      ,     ,       L",
      sj(";   推定　　　　：レコード 300 件から項目を推定しました（確かめてください）"),
      sj(";   推定：1 桁目からはどのレコードも X'C4F1' です（レコードの種類か）"),
      ";",
      sj(";   推定：1 桁目が X'C8C4' のレコード 12 件は形がほかと違います（見出しか件数か）"),
      "LINE2=0 x\"C8C4\"",
      sj(";   推定：1 桁目が X'E3D9' のレコード 12 件は形がほかと違います（見出しか件数か）"),
      "LINE2=0 x\"E3D9\"",
      sj(";　フィールド設定"),
  };
  for (const char* number : {"5", "1", "300"}) {
    SCOPED_TRACE(number);
    TempDir dir;
    dir.write("sales.dat", read_sales());
    // The option anywhere on the line, the length 0.
    ProcessResult result = run_hoshizu({"--guess", "/D", "sales.dat", "0", number, "g.par"}, "", dir.path());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, sj("固定長 80 バイトのレコードのようです\n") + written("g.par"));
    std::vector<std::string> lines = lines_of(dir.read("g.par"));
    ASSERT_GT(lines.size(), 18u);
    EXPECT_EQ(lines[0], expected[0]);
    EXPECT_EQ(lines[1], expected[1]);
    EXPECT_EQ(lines[6], sj(";   レコード長　　：80"));
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 8, lines.begin() + 16),
              std::vector<std::string>(expected.begin() + 2, expected.end()));
    result = run_hoshizu({"g.par", "sales.dat", "out.csv"}, "", dir.path());
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.output.find(sj("読み込みレコード数 [ 300 ]     出力レコード数 [ 276 ]")), std::string::npos);
    std::vector<std::string> rows = lines_of(dir.read("out.csv"));
    ASSERT_EQ(rows.size(), 276u);
    EXPECT_EQ(rows[2], "C00003,ｲﾄｳｾｲｻｸｼｮ,伊藤製作所,295,23177265,78567,至急");
  }
}

// An empty answer at the length's question is a length to guess; a CR LF
// that ends the name before it is no empty answer.
TEST(GuessedDump, AnEmptyLengthAnswerIsGuessed) {
  const std::string lengthPrompt = sj("レコード長         ( Ex. 55 )     : ");
  const std::string numberPrompt = sj("レコード番号       ( Ex. 1 )      : ");
  const std::string skeletonPrompt = sj("出力ファイル名     ( Ex. def.par ): ");
  const std::string inputPrompt = sj("入力ファイル名     ( Ex. abc.bin ): ");
  struct Case {
    std::vector<std::string> arguments;
    std::string input;
    std::string prompts;
  };
  const Case cases[] = {
      {{"/D", "sales.dat", "--guess"}, "\n5\ng.par\n", lengthPrompt + numberPrompt + skeletonPrompt + "\n"},
      {{"/D", "--guess"},
       "sales.dat\r\n \r\n5\r\ng.par\r\n",
       inputPrompt + lengthPrompt + numberPrompt + skeletonPrompt + "\n"},
      {{"/D", "sales.dat", "--guess"}, "0 5 g.par", lengthPrompt + numberPrompt + skeletonPrompt + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    TempDir dir;
    dir.write("sales.dat", read_sales());
    ProcessResult result = run_hoshizu(c.arguments, c.input, dir.path());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, c.prompts + sj("固定長 80 バイトのレコードのようです\n") + written("g.par"));
    EXPECT_EQ(lines_of(dir.read("g.par"))[6], sj(";   レコード長　　：80"));
  }
}

// Records after descriptors: the wanted one is dumped as it is, the ruler
// covers the longest, and the skeleton says RECFM=V.
TEST(GuessedDump, RecordsWithDescriptorsGetTheirRecfm) {
  std::string bytes;
  for (int i = 0; i < 60; ++i) {
    std::string record = std::string(1 + i % 5, static_cast<char>(0xC1 + i % 9)) + std::string(5 - i % 5, '\x40') +
                         static_cast<char>(0xF0 + i % 7) + static_cast<char>(0xF0 + i % 10) +
                         static_cast<char>(0xC0 + i % 3);
    bytes += descriptor(record.size() + 4) + record;
  }
  TempDir dir;
  dir.write("v.dat", bytes);
  ProcessResult result = run_hoshizu({"/D", "v.dat", "0", "2", "v.par", "--guess", "--utf-8"}, "", dir.path());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output,
            sj("レコード記述子 (RDW) つきの可変長レコード (RECFM=V、最長 9 バイト) のようです\n") + written("v.par"));
  std::vector<std::string> lines = lines_of(dir.read("v.par"));
  EXPECT_EQ(lines[0], "E     Z  ");
  EXPECT_EQ(lines[2], ";CC4444FFC");
  EXPECT_EQ(lines[3], ";220000111");
  EXPECT_EQ(lines[8], ";   推定　　　　：レコード 60 件から項目を推定しました（確かめてください）");
  EXPECT_EQ(lines[9], ";");
  EXPECT_EQ(lines[10], "RECFM=V");
}

TEST(GuessedDump, AnInputWithoutStructureIsRefused) {
  std::string bytes;
  unsigned state = 1;
  for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
  TempDir dir;
  dir.write("noise.dat", bytes);
  ProcessResult result = run_hoshizu({"/D", "noise.dat", "0", "1", "n.par", "--guess"}, "", dir.path());
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.output, sj("エラー：レコード長を推定できません  レコード長を指定してください\n"));
  EXPECT_FALSE(dir.exists("n.par"));
  // Without --guess a length of 0 is refused as it always was.
  result = run_hoshizu({"/D", "noise.dat", "0", "1", "n.par"}, "", dir.path());
  EXPECT_EQ(result.output, "DB Length Error  [ 0 ]\n");
}

// Latin lower case that the default table reads as katakana: the skeleton
// gets the CODEPAGE line that reads it.
TEST(GuessedDump, WritesTheCodePageOfLatinLowerCase) {
  const char* const names[] = {"Delta Pivovar", "Brno Sklad",  "Praha Market", "Olomouc Depo", "Zlin Obchod",
                               "Plzen Pivo",    "Ostrava Hut", "Liberec Sklo", "Jihlava Mlyn", "Kladno Ocel"};
  std::string records;
  for (int round = 0; round < 3; ++round) {
    for (const char* name : names) {
      std::string text = host_text("IBM-939", name);
      records += host_text("IBM-939", "A" + std::to_string(round)) + text + std::string(16 - text.size(), '\x40');
    }
  }
  TempDir dir;
  dir.write("in.dat", records);
  ASSERT_EQ(run_hoshizu({"/D", "in.dat", "18", "1", "guess.par", "--guess"}, "", dir.path()).status, 0);
  std::string skeleton = dir.read("guess.par");
  EXPECT_NE(skeleton.find("\nCODEPAGE=IBM-939\n"), std::string::npos) << skeleton.substr(0, 400);
  EXPECT_NE(skeleton.find(sj(";   推定：E 項目の大文字のあとの 81-A9 は英小文字のようです（CODEPAGE=IBM-939）\n")),
            std::string::npos);
  // The example's katakana names are no lower case.
  TempDir sales;
  sales.write("in.dat", read_sales());
  ASSERT_EQ(run_hoshizu({"/D", "in.dat", "80", "5", "guess.par", "--guess"}, "", sales.path()).status, 0);
  EXPECT_EQ(sales.read("guess.par").find("\nCODEPAGE="), std::string::npos);
}
