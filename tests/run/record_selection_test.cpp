// INCLUDE and RECNO end to end: a file of header, detail and trailer
// records, of which INCLUDE converts only the details (the others go to the
// .IGN as they came) while the header still gives its HEAD2 value; RECNO
// puts each record's place in the input, every record counted, before its
// row, under the heading RECNO in the TITLE row; --show shows the same.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/process.h"

namespace {

// A record: its type letter, four zoned digits (the last byte's zone the
// sign) and a code letter, all EBCDIC.
std::string record(char type, int value, char code) {
  static const std::string kEbcdic = "\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9";  // A..I
  auto letter = [](char c) -> char {
    if (c >= 'A' && c <= 'I') return static_cast<char>(0xC1 + (c - 'A'));
    return static_cast<char>(0xE2 + (c - 'S'));  // S..Z
  };
  std::string digits = std::to_string(value < 0 ? -value : value);
  digits.insert(0, 4 - digits.size(), '0');
  std::string bytes(1, letter(type));
  for (char d : digits) bytes += static_cast<char>(0xF0 | (d - '0'));
  if (value < 0) bytes[4] = static_cast<char>(0xD0 | (bytes[4] & 0x0F));
  return bytes + letter(code);
}

const std::string kParameters =
    "EZ   E\n"
    "RECNO=Y\n"
    "INCLUDE=0 x\"C4\"\n"
    "INCLUDE=0 x\"C2\"\n"
    "HEAD2=0 x\"C8\" 1 4 Z\n"
    "DIR=./\n"
    "TITLE\n"
    "K    K    K    K\n"
    "\n"
    "HEAD TYPE NUM  CODE\n";

}  // namespace

TEST(RecordSelection, IncludedRecordsConvertWithTheirNumbersAndTheOthersGoToTheIgn) {
  ConversionRun run;
  std::string header = record('H', 42, 'A'), trailer = record('T', 99, 'Z');
  std::string input = header + record('D', 1, 'A') + record('D', 2, 'B') + trailer + record('B', -3, 'C');
  run.dir().write("p.par", kParameters);
  run.dir().write("in.dat", input);
  ProcessResult result = run.run({"p.par", "in.dat", "out.csv"});
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  EXPECT_EQ(run.dir().read("out.csv"),
            "\xEF\xBB\xBF"
            "RECNO,HEAD,TYPE,NUM,CODE\n"
            "2,42,D,1,A\n"
            "3,42,D,2,B\n"
            "5,42,B,-3,C\n");
  EXPECT_EQ(run.dir().read("in.IGN"), header + trailer);
  EXPECT_NE(cp932::to_utf8(result.output).find("読み込みレコード数 [ 5 ]     出力レコード数 [ 3 ]"), std::string::npos);

  ProcessResult shown = run.run({"--show", "p.par", "in.dat", "1", "2"});
  ASSERT_EQ(shown.status, 0) << cp932::to_utf8(shown.output);
  std::string text = cp932::to_utf8(shown.output);
  EXPECT_NE(
      text.find("レコード 1（6 バイト）：INCLUDEのキーに合わないため変換せず、未処理データファイル[ ./in.IGN ]へ"),
      std::string::npos)
      << text;
  // Record 2's table begins with its number's cell.
  size_t table = text.find("レコード 2（6 バイト）：主レイアウト");
  size_t number = text.find("     R  RECNO ", table);
  ASSERT_NE(number, std::string::npos) << text;
  EXPECT_EQ(text.substr(text.find('\n', number) - 3, 4), "  2\n") << text;
}

// An INCLUDE key that no record matches is told after the counts, with its
// EBCDIC form when it was written as text.
TEST(RecordSelection, AnIncludeKeyThatMatchedNothingIsTold) {
  ConversionRun run;
  run.dir().write("p.par", "EZ   E\nINCLUDE=0 \"D\"\n");
  run.dir().write("in.dat", record('D', 1, 'A'));
  ProcessResult result = run.run({"p.par", "in.dat", "out.csv"});
  ASSERT_EQ(result.status, 0);
  EXPECT_NE(
      cp932::to_utf8(result.output)
          .find("p.par(    2):INCLUDE のキーに合うレコードはありませんでした。EBCDIC のデータなら x\"C4\" と書きます"),
      std::string::npos)
      << cp932::to_utf8(result.output);
  EXPECT_EQ(run.dir().read("out.csv"), "\xEF\xBB\xBF");
}
