// hoshizu --show, through the real executable: the exact console of a
// table of cases, and the parameter files and inputs it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/host_text.h"
#include "support/process.h"
#include "support/record_fixture.h"
#include "support/temp_dir.h"

namespace {

using fixture::ebcdic;
using fixture::jef;
using fixture::packed;
using fixture::zoned;

// Expected texts in the tests are UTF-8 literals, while the program writes CP932 to a pipe unless
// told otherwise, so a text must pass through here before it is compared with raw output.
std::string sj(const std::string& utf8) { return cp932::from_utf8(utf8); }

// Runs of blanks are part of the expected text: the comparisons are exact, so a change of one
// column width in the program has to be repeated here and in the headings that the cases below
// write out in full.
const std::string kTableHeading = "  番号  桁          長さ  型   書式  データ (16進)                        セル\n";

// One run of --show: the two files it reads, the optional range, and the whole console it must
// print.
struct Case {
  const char* what;
  // The first line is the ruler. Each letter starts a field and the blanks after it extend the
  // field, so "E    Z    P  " means 5, 5 and 3 bytes.
  std::vector<std::string> parameterLines;
  // The bytes of in.dat, with nothing between records unless the case adds descriptors; the
  // ruler's length then decides where one record ends.
  std::string records;
  std::vector<std::string> range;  // FIRST [COUNT] after the files
  std::string console;             // UTF-8; CP932 through the pipe
};

// The byte counts carry the cases. In the first, 26 bytes under a 13-byte ruler make two records,
// and both are shown without a range. In the second, 30 bytes under a 6-byte ruler make five.
// Among the records with descriptors, a 7-byte record under a 10-byte ruler leaves F1C2 of a
// 3-byte Z field and no P field at all, while a 12-byte record has 2 bytes left over.
std::vector<Case> cases() {
  // In the second case the header item H2 takes bytes 4-6 of the record that begins with E3.
  // Record 2 comes before it, so H2 shows 0 there; record 5 comes after it and shows C9C1C2, the
  // "IAB" of T99IAB, which is no number. A change to the order or the lengths of these records
  // therefore changes the header lines of other records too.
  return {
      {"the main layout, the first three records by default",
       {"E    Z    P  ", "L    ,    F"},
       ebcdic("ABC", 5) + zoned(12345, 5) + packed(-1234, 3) + ebcdic("", 5) + zoned(0, 5) + packed(5, 3),
       {},
       "レコード 1（13 バイト）：主レイアウト\n" + kTableHeading +
           "     1  1-5            5  E    L     C1C2C34040                           ABC\n"
           "     2  6-10           5  Z    ,     F1F2F3F4C5                           12,345\n"
           "     3  11-13          3  P    F     01234D                               -1234\n"
           "\n"
           "レコード 2（13 バイト）：主レイアウト\n" +
           kTableHeading +
           "     1  1-5            5  E    L     4040404040                           （空のラベル）\n"
           "     2  6-10           5  Z    ,     F0F0F0F0C0                           0\n"
           "     3  11-13          3  P    F     00005C                               5\n"
           "\n"},
      {"LINE1 and LINE2 rules with layouts of their own, a skipped record, header items",
       {"E  Z  ", "HEAD1=1 0 3 E", "HEAD2=0 x\"E3\" 3 3 Z C", "LINE1=1", "LINE2=0 x\"C8\" 1 H", "E Z   ",
        "LINE2=0 x\"E3\"", "E     ", "DIR=ign/"},
       ebcdic("ABC", 3) + zoned(7, 3) + ebcdic("H", 1) + zoned(42, 5) + ebcdic("H", 1) + zoned(43, 5) + ebcdic("T", 1) +
           zoned(999, 3) + ebcdic("AB", 2) + ebcdic("D", 3) + zoned(5, 3),
       {"1", "5"},
       "レコード 1（6 バイト）：LINE1=1（4 行目）により変換せず、未処理データファイル[ ign/in.IGN ]へ\n"
       "\n"
       "レコード 2（6 バイト）：LINE2（5 行目）のレイアウト\n"
       "  番号  桁          長さ  型   書式  データ (16進)                        セル\n"
       "    H1  1-3            3  E    L                                          ABC\n"
       "    H2  4-6            3  Z    C                                          0\n"
       "     1  1-2            2  E    L     C8F0                                 H0\n"
       "     2  3-6            4  Z    V     F0F0F4C2                             42\n"
       "\n"
       "レコード 3（6 バイト）：LINE2（5 行目）により変換せず、未処理データファイル[ ign/in.IGN ]へ\n"
       "\n"
       "レコード 4（6 バイト）：LINE2（7 行目）のレイアウト\n"
       "  番号  桁          長さ  型   書式  データ (16進)                        セル\n"
       "    H1  1-3            3  E    L                                          （この行には出しません）\n"
       "    H2  4-6            3  Z    C                                          （この行には出しません）\n"
       "     1  1-6            6  E    L     E3F9F9C9C1C2                         T99IAB\n"
       "\n"
       "レコード 5（6 バイト）：主レイアウト\n"
       "  番号  桁          長さ  型   書式  データ (16進)                        セル\n"
       "    H1  1-3            3  E    L                                          ABC\n"
       "    H2  4-6            3  Z    C                                          X'C9C1C2'  ［数値として読めません］\n"
       "     1  1-3            3  E    L     C44040                               D\n"
       "     2  4-6            3  Z    V     F0F0C5                               5\n"
       "\n"},
      {"a geta mark, an unreadable number",
       {"J   Z   P  ", ",   ,   ,"},
       jef("山", 2) + "\xFF\xFF" + "\xF1\x4B\xF2\xC3" + packed(12345, 3),
       {"1", "1"},
       "レコード 1（11 バイト）：主レイアウト\n"
       "  番号  桁          長さ  型   書式  データ (16進)                        セル\n"
       "     1  1-4            4  J    ,     BBB3FFFF                             山〓  "
       "［〓：変換できない漢字コード］\n"
       "     2  5-8            4  Z    ,     F14BF2C3                             X'F14BF2C3'  "
       "［数値として読めません］\n"
       "     3  9-11           3  P    ,     12345C                               12,345\n"
       "\n"},
      {"records after descriptors: a field cut by the record's end, one past it, a longer record",
       {"E    Z  P ", "RECFM=V"},
       fixture::v_records({ebcdic("ABCDE", 5) + zoned(12, 2), ebcdic("AB", 2),
                           ebcdic("ABCDE", 5) + zoned(12, 3) + packed(1, 2) + "zz"}),
       {},
       "レコード 1（7 バイト）：主レイアウト\n"
       "  番号  桁          長さ  型   書式  データ (16進)                        セル\n"
       "     1  1-5            5  E    L     C1C2C3C4C5                           ABCDE\n"
       "     2  6-8            3  Z    V     F1C2                                 X'F1C2'  ［数値として読めません］  "
       "［レコードの終わりで切れています］\n"
       "     3  9-10           2  P    V                                          （セルなし：レコードの外）\n"
       "\n"
       "レコード 2（2 バイト）：主レイアウト\n"
       "  番号  桁          長さ  型   書式  データ (16進)                        セル\n"
       "     1  1-5            5  E    L     C1C2                                 AB  "
       "［レコードの終わりで切れています］\n"
       "     2  6-8            3  Z    V                                          （セルなし：レコードの外）\n"
       "     3  9-10           2  P    V                                          （セルなし：レコードの外）\n"
       "\n"
       "レコード 3（12 バイト）：主レイアウト\n"
       "  番号  桁          長さ  型   書式  データ (16進)                        セル\n"
       "     1  1-5            5  E    L     C1C2C3C4C5                           ABCDE\n"
       "     2  6-8            3  Z    V     F0F1C2                               12\n"
       "     3  9-10           2  P    V     001C                                 1\n"
       "  （項目定義より 2 バイト長いレコードです：超えた部分は変換しません）\n"
       "\n"},
      {"a host code page's mixed text",
       {"E         Z  ", "CODEPAGE=IBM-930"},
       host_text("IBM-930", "AB漢字") + std::string(10 - host_text("IBM-930", "AB漢字").size(), '\x40') + zoned(-3, 3),
       {},
       "レコード 1（13 バイト）：主レイアウト\n"
       "  番号  桁          長さ  型   書式  データ (16進)                        セル\n"
       "     1  1-10          10  E    L     C1C20E4F5848F20F4040                 AB漢字\n"
       "     2  11-13          3  Z    V     F0F0D3                               -3\n"
       "\n"},
  };
}

}  // namespace

// Each case runs the real executable in a directory of its own. The expectations don't stop the
// loop, so the trace with the case's name is what tells which one failed.
TEST(ShowRecords, PrintsEachRecordThroughTheRuler) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    // A fresh directory for each case: the count of directory entries at the end holds only if
    // nothing is left from the case before.
    TempDir dir;
    dir.write("p.par", fixture::parameter_file(std::vector<std::string>(c.parameterLines)));
    dir.write("in.dat", c.records);
    std::vector<std::string> arguments{"--show", "p.par", "in.dat"};
    // An empty range adds nothing, so the program sees just the two files and applies its default
    // range.
    arguments.insert(arguments.end(), c.range.begin(), c.range.end());
    ProcessResult result = run_hoshizu(arguments, "", dir.path());
    EXPECT_EQ(result.status, 0);
    // Compared as UTF-8 first, so that a failure prints readable Japanese.
    EXPECT_EQ(cp932::to_utf8(result.output), c.console);
    // The raw bytes must match as well: CP932 has characters with more than one code, and these
    // look the same once decoded.
    EXPECT_EQ(result.output, sj(c.console));
    // Nothing is written: no output, no unprocessed-data file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
  }
}

// The parameter file is refused as a conversion refuses it, with the same
// messages (the conversion's banner aside); nothing is written.
TEST(ShowRecords, RefusesWhatAConversionRefuses) {
  // Both commands run on the same two files, so the conversion itself supplies the expected
  // messages and no message text is repeated here.
  TempDir dir;
  dir.write("p.par", fixture::parameter_file({"E  Q", "PAGE=x"}));
  dir.write("in.dat", ebcdic("ABCD", 4));
  ProcessResult shown = run_hoshizu({"--show", "p.par", "in.dat"}, "", dir.path());
  ProcessResult converted = run_hoshizu({"p.par", "in.dat", "out.wj2"}, "", dir.path());
  EXPECT_EQ(shown.status, 255);
  // The messages begin with the parameter file's name and a parenthesis; what the conversion
  // prints before the first of them is taken as its banner.
  std::string banner = converted.output.substr(0, converted.output.find("p.par("));
  // Putting the banner back in front of the show's output must give the conversion's output to the
  // byte, so the show prints no banner of its own.
  EXPECT_EQ(banner + shown.output, converted.output);
  // Guards the comparison above. If the conversion printed no "p.par(", the whole output would
  // count as banner, and an empty show would match it.
  EXPECT_NE(shown.output.find("p.par("), std::string::npos);
  EXPECT_FALSE(dir.exists("out.wj2"));
}

// The whole console is compared, so an error has to come alone, with no banner before it and no
// record shown first.
TEST(ShowRecords, RefusesFaultyRangesAndInputs) {
  // Hides the outer Case inside this test: here the files stay the same and only the arguments
  // vary.
  struct Case {
    std::vector<std::string> arguments;
    std::string console;
  };
  // The number must be at least 1 and must be read to its end, so "2x" is refused and not taken as
  // 2. Record 3 is one past the end, because the input below holds two records.
  const Case cases[] = {
      {{"--show", "p.par", "in.dat", "0"},
       "エラー：--show のレコード番号と件数は 1 以上の数で指定してください  [ 0 ]\n"},
      {{"--show", "p.par", "in.dat", "1", "2x"},
       "エラー：--show のレコード番号と件数は 1 以上の数で指定してください  [ 2x ]\n"},
      {{"--show", "p.par", "in.dat", "3"}, "エラー：レコード 3 がありません  (入力のレコードは 2 件です)\n"},
      {{"--show", "p.par", "none.dat"}, "入力ファイル[ none.dat ]がありません\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.console);
    TempDir dir;
    dir.write("p.par", fixture::parameter_file({"E  "}));
    // Six bytes under the 3-byte ruler "E  " make exactly two records, the count that the message
    // about record 3 names.
    dir.write("in.dat", ebcdic("ABCDEF", 6));
    ProcessResult result = run_hoshizu(c.arguments, "", dir.path());
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.output, sj(c.console));
  }
  // Too few or too many arguments: the usage.
  TempDir dir;
  // One file name is missing here, so the run must end with the usage text, of which only the
  // opening word is checked.
  ProcessResult result = run_hoshizu({"--show", "p.par"}, "", dir.path());
  EXPECT_EQ(result.status, 255);
  EXPECT_NE(result.output.find(sj("使い方：")), std::string::npos);
}

// A short last record of a fixed-length input stops the show there, as it
// stops a conversion; the records before it are shown.
TEST(ShowRecords, StopsAtAShortRecordAsAConversionDoes) {
  TempDir dir;
  dir.write("p.par", fixture::parameter_file({"E  "}));
  // Five bytes under a 3-byte ruler: ABC is a whole record, and DE is the short one that ends the
  // run.
  dir.write("in.dat", ebcdic("ABCDE", 5));
  ProcessResult shown = run_hoshizu({"--show", "p.par", "in.dat"}, "", dir.path());
  ProcessResult converted = run_hoshizu({"p.par", "in.dat", "out.csv"}, "", dir.path());
  EXPECT_EQ(shown.status, 255);
  // Drops what only the conversion prints before its message, such as the banner and the scale.
  // The two line breaks belong to the part that is kept. If the message is missing, find gives
  // npos and substr throws, which fails the test.
  std::string shortRecord = converted.output.substr(converted.output.find(sj("\n\n入力データ")));
  // The text of record 1 ends with its own blank line, and the message with its leading line
  // breaks must follow directly.
  EXPECT_EQ(shown.output, sj("レコード 1（3 バイト）：主レイアウト\n" + kTableHeading +
                             "     1  1-3            3  E    L     C1C2C3                               ABC\n\n") +
                              shortRecord);
}

// On a UTF-8 console the cells are UTF-8 too, the yen sign U+00A5.
TEST(ShowRecords, SpeaksUtf8ToAUtf8Console) {
  // The second parameter line sets formats by column. The escaped backslash is one character in
  // column 5, where the first Z field starts, and D is in column 10, where the second one starts.
  TempDir dir;
  dir.write("p.par", fixture::parameter_file({"J   Z    Z       ", "    \\    D"}));
  // 4, 5 and 8 bytes, as the ruler says. The sign sits in the zone of the last digit: -12345 ends
  // in D5, and 20261102 ends in C2.
  dir.write("in.dat", jef("山川", 4) + zoned(-12345, 5) + zoned(20261102, 8));
  // The console option makes the output UTF-8, so the literals below are searched for as they
  // stand, without sj.
  ProcessResult result = run_hoshizu({"--show", "p.par", "in.dat", "--console=utf-8"}, "", dir.path());
  EXPECT_EQ(result.status, 0);
  // Each search covers the hex column, the blanks and the cell up to the line's end, so it checks
  // the padding and that nothing follows the cell.
  EXPECT_NE(result.output.find("BBB3C0EE                             山川\n"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("F1F2F3F4D5                           (¥12,345)\n"), std::string::npos);
  // A day in the date format shows as the day.
  EXPECT_NE(result.output.find("F2F0F2F6F1F1F0C2                     2026-11-02\n"), std::string::npos);
}

namespace {

// The hint lines of a console, in their order.
std::string hint_lines(const std::string& console) {
  // Works on CP932 bytes, so the mark is converted before the search. A line feed is never the
  // second byte of a CP932 character, so the search for the line's end can't stop inside one.
  std::string hints;
  size_t at = 0;
  while ((at = console.find(sj("ヒント："), at)) != std::string::npos) {
    size_t end = console.find('\n', at);
    hints += console.substr(at, end - at + 1);
    // The next search starts at the line's end, so a mark repeated within one hint doesn't count
    // twice. At npos it finds nothing and the loop ends.
    at = end;
  }
  return hints;
}

// 20 records of 24 bytes: a type, a name, an amount, a count.
std::vector<std::string> framed_records() {
  // The fields take 1 + 12 + 5 + 6 bytes and must add up to the 24 of the rulers used with these
  // records. Every fifth record, from the first on, has type H and the others D.
  std::vector<std::string> records;
  for (int i = 0; i < 20; ++i)
    records.push_back(ebcdic(i % 5 == 0 ? "H" : "D", 1) + ebcdic("NAME" + std::to_string(i), 12) +
                      packed(123456 + 7 * i, 5) + zoned(i * 3, 6));
  return records;
}

// Nothing marks the joints, so a reader can find the records again only by their length.
std::string joined(const std::vector<std::string>& records) {
  std::string bytes;
  for (const std::string& record : records) bytes += record;
  return bytes;
}

}  // namespace

// The framing checks of a conversion: a ruler that is not the records',
// descriptors read as fixed records, fixed records read as VB. The show
// prints the records, then the same hints, and ends as the conversion ends.
TEST(ShowRecords, ChecksTheFramingAsAConversionDoes) {
  // The fields of framed_records in ruler form: 1, 12, 5 and 6 bytes.
  const std::string ruler = "EE           P    Z     ";  // 24 bytes
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::string input;
    // The status expected of both commands, the show and the conversion.
    int status;
  };
  std::vector<std::string> longer = framed_records();
  // An empty text gives eight EBCDIC blanks, which move each following record 8 bytes further from
  // where the 24-byte ruler expects it.
  for (std::string& record : longer) record += ebcdic("", 8);  // records of 32 bytes: the ruler 8 short
  std::vector<std::string> cut = framed_records();
  // A reader that splits at line feeds ends this record after 20 bytes and takes the 3 bytes
  // behind the line feed as a record of their own.
  cut[3][20] = '\n';  // a LF inside the packed amount
  // The first two cases differ only in whether the bytes come out even. 20 records of 32 bytes are
  // 640 bytes, or 26 rulers of 24 and 16 bytes over, so the run fails. One record more makes 672
  // bytes, exactly 28 rulers, so the run succeeds and only the hint tells of the wrong ruler.
  const std::vector<Case> cases = {
      {"a ruler 8 bytes short, a record cut short", {ruler}, joined(longer), 255},
      {"a ruler 8 bytes short", {ruler}, joined(longer) + longer[0], 0},
      {"descriptors under RECFM=F", {ruler}, fixture::v_records(framed_records()), 255},
      {"fixed records under RECFM=VB", {ruler, "RECFM=VB"}, joined(framed_records()), 255},
      {"fixed records that end with LF, RECFM=L", {ruler, "RECFM=L"}, fixture::lines(cut), 0},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.write("p.par", fixture::parameter_file(c.lines));
    dir.write("in.dat", c.input);
    // Only two records are asked for, yet the hints must equal those of a conversion of the whole
    // input.
    ProcessResult shown = run_hoshizu({"--show", "p.par", "in.dat", "1", "2"}, "", dir.path());
    ProcessResult converted = run_hoshizu({"p.par", "in.dat", "out.csv"}, "", dir.path());
    EXPECT_EQ(shown.status, c.status) << c.what << "\n" << cp932::to_utf8(shown.output);
    EXPECT_EQ(converted.status, c.status) << c.what;
    std::string hints = hint_lines(converted.output);
    // Without this check, two runs that give no hint at all would pass the comparison below.
    EXPECT_NE(hints, "") << c.what << ": the conversion gives a hint";
    EXPECT_EQ(hint_lines(shown.output), hints) << c.what;
    // After the records shown.
    EXPECT_GT(shown.output.find(sj("ヒント：")), shown.output.rfind(sj("レコード "))) << c.what;
  }
}

// Under --strict a hint fails the show, as it fails a conversion.
TEST(ShowRecords, FailsForAHintUnderStrict) {
  // The input is the one that divides evenly by the ruler, so no short record can cause the
  // failure: only the hint can.
  TempDir dir;
  std::vector<std::string> longer = framed_records();
  for (std::string& record : longer) record += ebcdic("", 8);
  dir.write("p.par", fixture::parameter_file({"EE           P    Z     "}));
  dir.write("in.dat", joined(longer) + longer[0]);  // 21 records of 32 bytes, 28 of the ruler's 24
  // The same run without --strict has to succeed, which ties the 255 below to the option.
  EXPECT_EQ(run_hoshizu({"--show", "p.par", "in.dat"}, "", dir.path()).status, 0);
  ProcessResult strict = run_hoshizu({"--strict", "--show", "p.par", "in.dat"}, "", dir.path());
  EXPECT_EQ(strict.status, 255);
  EXPECT_NE(strict.output.find(sj("エラー：警告があるため、変換を失敗とします（--strict）\n")), std::string::npos);
}
