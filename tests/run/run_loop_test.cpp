// The conversion run end to end: the built executable on fixture files,
// comparing the worksheet's cells, the unprocessed-data file and the
// console bytes.
#include "run/run_loop.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/record_fixture.h"
#include "support/strict_worksheet.h"

namespace {

using fixture::ebcdic;
using fixture::zoned;

// A record of the layout "E   Z  ": a 4-byte EBCDIC name and a 3-byte
// zoned number.
std::string record(const std::string& name, int number) { return ebcdic(name, 4) + zoned(number, 3); }

// Records R001.. numbered 1..count.
std::string numbered_records(int count, int first = 1) {
  std::string all;
  // The name takes i modulo 1000, so it stays at four characters and fits its field and the
  // buffer. The number goes to its three-digit zoned field as it is, so callers keep first + count
  // - 1 below 1000.
  for (int i = first; i < first + count; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "R%03d", i % 1000);
    all += record(name, i);
  }
  return all;
}

// The cells of one worksheet row (1-based), as "A3 'R003".
std::vector<std::string> row_cells(const std::string& sheet, int row) {
  std::vector<std::string> cells;
  for (const std::string& line : sheet::cell_lines(sheet)) {
    // A line starts with its cell address, so the first digit found begins the row number; stoi
    // then stops at the space, before any digits of the value: "A3 'R003" gives 3.
    size_t digits = line.find_first_of("0123456789");
    if (std::stoi(line.substr(digits)) == row) cells.push_back(line);
  }
  return cells;
}

// The program writes its console text in CP932 while the expected texts here are UTF-8, so they
// are converted before bytes are compared. Failure messages go the other way, through to_utf8.
std::string say(const std::string& utf8) { return cp932::from_utf8(utf8); }

}  // namespace

TEST(RunLoop, PageLengthRestartsTheLineSoHead1CapturesEverySixtyRecords) {
  ConversionRun run;
  ProcessResult result = run.convert(fixture::parameter_file({"E   Z  ", "PAGE=60", "HEAD1=3 0 4 E"}),
                                     numbered_records(130));
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  EXPECT_EQ(result.output, say(finished_run_text(130, 130)));
  std::string sheet = run.sheet();
  ASSERT_TRUE(sheet::strictly_valid(sheet));
  for (int i = 1; i <= 130; ++i) {
    // Records 1 and 2 come before any capture and get an empty text cell, not a missing one.
    // Records 61 and 62 are on the second page but still show R003, since a new page alone does
    // not clear the value.
    std::string captured = i < 3 ? "" : i < 63 ? "R003" : i < 123 ? "R063" : "R123";
    char name[8];
    std::snprintf(name, sizeof name, "R%03d", i);
    EXPECT_EQ(row_cells(sheet, i), (std::vector<std::string>{"A" + std::to_string(i) + " '" + captured,
                                                             "B" + std::to_string(i) + " '" + name,
                                                             "C" + std::to_string(i) + " " + std::to_string(i) + " #FF"}))
        << i;
  }
  EXPECT_EQ(sheet::width_lines(sheet), (std::vector<std::string>{"A=4", "B=4", "C=4"}));
  // The four numbers are first column, first row, last column and last row, all counted from 0:
  // three columns end at index 2 and 130 rows at 129.
  EXPECT_EQ(sheet::range_of(sheet), (std::vector<int>{0, 0, 2, 129}));
}

TEST(RunLoop, NewPageMakesItsRecordLineOneAndPageCountsFromThere) {
  std::string input;
  // Adding 100 and dropping the first digit pads the number to two places: 1 becomes 101, then
  // "R01".
  for (int i = 1; i <= 20; ++i) input += record(i == 10 ? "HD10" : "R" + std::to_string(100 + i).substr(1), i);
  ConversionRun run;
  ProcessResult result = run.convert(
      fixture::parameter_file({"E   Z  ", "PAGE=5", "NEW PAGE=0 x\"C8C4\"", "HEAD1=1 0 4 E"}), input);
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  // Line 1 falls on records 1 and 6 by the page length, on 10 by the key,
  // then on 15 and 20 counted from record 10.
  std::vector<std::string> captured;
  // The header value is the row's first cell; at() throws if the row has no cells, so a missing
  // row fails the test instead of reading past the vector.
  for (int i = 1; i <= 20; ++i) captured.push_back(row_cells(run.sheet(), i).at(0));
  std::vector<std::string> expected;
  const char* values[] = {"R01", "R06", "HD10", "R15", "R20"};
  // Each value covers the rows from its own start up to the next one. The sixth entry, 21, only
  // closes the last span, so firsts[k + 1] stays valid for k = 4.
  int firsts[] = {1, 6, 10, 15, 20, 21};
  for (int k = 0; k < 5; ++k) {
    for (int i = firsts[k]; i < firsts[k + 1]; ++i)
      expected.push_back("A" + std::to_string(i) + " '" + values[k]);
  }
  EXPECT_EQ(captured, expected);
}

// The rule's key is EBCDIC "TR" and its count is 3. Of the trailers at records 2, 4, 6, 8 and 10,
// the first three are converted with the rule's own seven-byte text layout, and the last two go to
// the .IGN file.
TEST(RunLoop, Line2WithALayoutConvertsThreeTimesThenSkipsIntoTheIgnFile) {
  std::string input;
  std::vector<std::string> trailers;
  for (int i = 1; i <= 10; ++i) {
    std::string one = record(i % 2 == 0 ? "TR" + std::to_string(i % 10) : "R00" + std::to_string(i % 10), i);
    if (i % 2 == 0) trailers.push_back(one);
    input += one;
  }
  ConversionRun run;
  ProcessResult result = run.convert(
      fixture::parameter_file({"E   Z  ", "HEAD1=1 0 4 E", "LINE2=0 x\"E3D9\" 3", "E      ", "DIR=./"}), input);
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  // Ten records are read; five ordinary ones and three trailers give eight rows.
  EXPECT_EQ(result.output, say(finished_run_text(10, 8)));
  std::vector<std::string> cells = sheet::cell_lines(run.sheet());
  // The rule's rows leave the header column empty and hold the whole record
  // as one EBCDIC text; zoned 2 is F0 F0 C2, which reads "00B".
  EXPECT_EQ(row_cells(run.sheet(), 2), (std::vector<std::string>{"B2 'TR2 00B"}));
  EXPECT_EQ(row_cells(run.sheet(), 6), (std::vector<std::string>{"B6 'TR6 00F"}));
  EXPECT_EQ(row_cells(run.sheet(), 7), (std::vector<std::string>{"A7 'R001", "B7 'R007", "C7 7 #FF"}));
  // A skipped record takes no row: record 9 lands on row 8, right after record 7, and row 9 stays
  // empty.
  EXPECT_TRUE(row_cells(run.sheet(), 9).empty());
  EXPECT_EQ(run.dir().read("in.IGN"), trailers[3] + trailers[4]);
}

// The two keys overlap, "TR" and "T", so records 2 and 4 match both rules. The layouts differ (E,
// K and Z), which lets the cells show which rule was applied to record 2.
TEST(RunLoop, OnlyTheFirstMatchingLine2RuleDecidesAndLine1IsNotAsked) {
  std::string input = record("R001", 1) + record("TR02", 2) + record("R003", 3) + record("TR04", 4);
  ConversionRun run;
  ProcessResult result = run.convert(fixture::parameter_file({"E   Z  ", "LINE2=0 x\"E3D9\" 1", "E      ",
                                                              "LINE2=0 x\"E3\"", "K      ", "LINE1=4", "Z      ",
                                                              "DIR=./"}),
                                     input);
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  EXPECT_EQ(result.output, say(finished_run_text(4, 3)));
  EXPECT_EQ(row_cells(run.sheet(), 2), (std::vector<std::string>{"A2 'TR0200B"}));
  EXPECT_EQ(row_cells(run.sheet(), 3), (std::vector<std::string>{"A3 'R003", "B3 3 #FF"}));
  EXPECT_TRUE(row_cells(run.sheet(), 4).empty());
  // Record 4 matches both LINE2 rules and is line 4: the used-up first rule skips it.
  EXPECT_EQ(run.dir().read("in.IGN"), record("TR04", 4));
}

TEST(RunLoop, Line1WithoutLayoutAndWithoutDirDropsTheRecord) {
  ConversionRun run;
  ProcessResult result = run.convert(fixture::parameter_file({"E   Z  ", "LINE1=1", "PAGE=2"}), numbered_records(5));
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  EXPECT_EQ(result.output, say(finished_run_text(5, 2)));
  EXPECT_EQ(sheet::cell_lines(run.sheet()),
            (std::vector<std::string>{"A1 'R002", "B1 2 #FF", "A2 'R004", "B2 4 #FF"}));
  EXPECT_FALSE(run.dir().exists("in.IGN"));
}

TEST(RunLoop, AnEmptyInputGivesAFullBarAndZeroCounts) {
  ConversionRun run;
  ProcessResult result = run.convert(fixture::parameter_file({"E   Z  ", "COL=NONE"}), "");
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  EXPECT_EQ(result.output, say(finished_run_text(0, 0)));
  std::string sheet = run.sheet();
  ASSERT_TRUE(sheet::strictly_valid(sheet));
  EXPECT_EQ(sheet.size(), 58u);  // BOF, RANGE, WINDOW1, EOF
  // With no rows, the last row is -1, one before the first, while the last column is still 1 from
  // the two fields of the layout.
  EXPECT_EQ(sheet::range_of(sheet), (std::vector<int>{0, 0, 1, -1}));
}

// The input is three whole records and two odd bytes. The failure comes only when the fourth read
// falls short, so the rows before it are already in the worksheet and must remain readable.
TEST(RunLoop, AShortLastRecordKeepsTheRowsWritesEofAndFails) {
  ConversionRun run;
  ProcessResult result = run.convert(fixture::parameter_file({"E   Z  "}), numbered_records(3) + "\xC1\xC2");
  EXPECT_EQ(result.status, 255);
  // 3 records of 7 bytes in 23: 15, 30 and 45 marks after them; then why.
  EXPECT_EQ(result.output, say(started_run_text() + std::string(45, '>') +
                               "\n\n入力データを正しく読めなかったか、ファイルが固定長でありません\n"
                               "入力ファイルの大きさ 23 バイトはレコード長 7 バイト（１行目の長さ）の倍数でなく、"
                               "2 バイト余ります\n"));
  std::string sheet = run.sheet();
  ASSERT_TRUE(sheet::strictly_valid(sheet));
  // Three records of two fields each.
  EXPECT_EQ(sheet::cell_lines(sheet).size(), 6u);
  EXPECT_EQ(sheet::range_of(sheet), (std::vector<int>{0, 0, 0, 0}));  // not rewritten
}

// LOCATE=A8190 puts the first record at row index 8189, so three records end at index 8191, the
// last row allowed, and a fourth would need 8192. WRITE=O lets the second run target the worksheet
// the first one left.
TEST(RunLoop, TheRowAtIndex8191IsWrittenAndTheNextOneRefused) {
  ConversionRun run;
  ProcessResult full = run.convert(fixture::parameter_file({"E   Z  ", "LOCATE=A8190", "WRITE=O"}),
                                   numbered_records(3));
  ASSERT_EQ(full.status, 0) << cp932::to_utf8(full.output);
  EXPECT_EQ(row_cells(run.sheet(), 8192), (std::vector<std::string>{"A8192 'R003", "B8192 3 #FF"}));
  const std::string fullSheet = run.sheet();
  ProcessResult over = run.convert(fixture::parameter_file({"E   Z  ", "LOCATE=A8190", "WRITE=O"}),
                                   numbered_records(4));
  EXPECT_EQ(over.status, 255);
  // The bar is already full because the fourth record counts as read before its row is refused;
  // three of the four records would show only 37 marks.
  EXPECT_EQ(over.output, say(started_run_text() + std::string(50, '>') + "\n\nレコード数が８１９２件を越えました\n" +
                             row_limit_hint_text() + "出力ファイル[ out.wj2 ]は元のままです\n"));
  EXPECT_EQ(run.sheet(), fullSheet);  // a failed run replaces no existing file
}

TEST(RunLoop, TheInputAsOutputIsRefusedByNameAndByIdentity) {
  ConversionRun run;
  run.dir().write("p.par", fixture::parameter_file({"E   Z  ", "WRITE=O"}));
  run.dir().write("data.bin", numbered_records(1));
  // The link has a name unlike the input's, so comparing names, even after tidying "./", would not
  // catch it; only the identity of the file does.
  ASSERT_EQ(symlink("data.bin", run.dir().file("alias.bin").c_str()), 0);
  // Another spelling of the same file would have the input emptied by the
  // overwrite before it is read.
  for (std::string output : {"data.bin", "./data.bin", "alias.bin"}) {
    ProcessResult result = run.run({"p.par", "data.bin", output});
    EXPECT_EQ(result.status, 255) << output;
    EXPECT_EQ(result.output, say(banner_text() + "入力ファイル名と出力ファイル名が同じです\n")) << output;
  }
  // WRITE=O is set, so a check made after opening the output would have destroyed the input; its
  // bytes show that the refusal came first.
  EXPECT_EQ(run.dir().read("data.bin"), numbered_records(1));
  // Where the file system tells letter case apart, DATA.BIN is a file of its own.
  ProcessResult other = run.run({"p.par", "data.bin", "DATA.BIN"});
  EXPECT_EQ(other.status, 0) << cp932::to_utf8(other.output);
  EXPECT_EQ(run.dir().read("data.bin"), numbered_records(1));
  EXPECT_TRUE(run.dir().exists("DATA.BIN"));
}

// The gaiji file is read by the run: it may be neither the output nor the
// .IGN, and one that is there but cannot be read refuses the run.
TEST(RunLoop, TheGaijiFileIsNeverWrittenAndMustBeReadable) {
  // Two names are tried for the gaiji file: the output's, and the one the run derives for
  // unprocessed data, which joins DIR and the input's base name into ./in.IGN.
  ConversionRun run;
  run.dir().write("p.par", fixture::parameter_file({"E   Z  ", "WRITE=O"}));
  run.dir().write("in.dat", numbered_records(1));
  const std::string gaiji = "B0A1 F040\n";
  run.dir().write("g.GAI", gaiji);
  ProcessResult asOutput = run.run({"--gaiji=g.GAI", "p.par", "in.dat", "g.GAI"});
  EXPECT_EQ(asOutput.status, 255);
  EXPECT_EQ(asOutput.output, say(banner_text() + "外字ファイル名と出力ファイル名が同じです\n"));
  run.dir().write("p.par", fixture::parameter_file({"E   Z  ", "WRITE=O", "DIR=./", "LINE1=1"}));
  // The file must exist with known bytes beforehand, so that the check at the end can tell whether
  // the refused run wrote to it.
  run.dir().write("in.IGN", gaiji);
  ProcessResult asIgn = run.run({"--gaiji=in.IGN", "p.par", "in.dat", "out.wj2"});
  EXPECT_EQ(asIgn.status, 255);
  EXPECT_EQ(asIgn.output, say(banner_text() + "未処理データファイル[ ./in.IGN ]が外字ファイルと同じです\n"));
  EXPECT_EQ(run.dir().read("g.GAI"), gaiji);
  EXPECT_EQ(run.dir().read("in.IGN"), gaiji);
  // A directory at the gaiji file's name cannot be read.
  ASSERT_EQ(mkdir(run.dir().file("dir.GAI").c_str(), 0755), 0);
  ProcessResult directory = run.run({"--gaiji=dir.GAI", "p.par", "in.dat", "out.wj2"});
  EXPECT_EQ(directory.status, 255);
  EXPECT_NE(cp932::to_utf8(directory.output).find("外字ファイル[ dir.GAI ]"), std::string::npos)
      << cp932::to_utf8(directory.output);
}

TEST(RunLoop, AMissingInputIsReportedBeforeTheWorksheetIsTouched) {
  ConversionRun run;
  run.dir().write("p.par", fixture::parameter_file({"E   Z  "}));
  ProcessResult result = run.run({"p.par", "none.dat", "out.wj2"});
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.output, say(banner_text() + "入力ファイル[ none.dat ]がありません\n"));
  // No worksheet may be left behind: the input is looked for before the output is created.
  EXPECT_FALSE(run.dir().exists("out.wj2"));
}

// Columns count from 0 here: IV is 255, and 255 + 2 fields = 257 exceeds 256. IU is 254, and 254 +
// 2 = 256 just fits, filling IU and IV.
TEST(RunLoop, RowsThatWouldPassColumnIVAreRefusedBeforeTheWorksheetIsOpened) {
  ConversionRun run;
  ProcessResult result = run.convert(fixture::parameter_file({"E   Z  ", "LOCATE=IV1"}), numbered_records(1));
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.output, say(banner_text() + "エラー：出力の列がIV列を越えます  (LOCATEの列 + 項目数 > 256)\n"));
  EXPECT_FALSE(run.dir().exists("out.wj2"));
  ProcessResult fits = run.convert(fixture::parameter_file({"E   Z  ", "LOCATE=IU1"}), numbered_records(1));
  ASSERT_EQ(fits.status, 0) << cp932::to_utf8(fits.output);
  EXPECT_EQ(sheet::cell_lines(run.sheet()), (std::vector<std::string>{"IU1 'R001", "IV1 1 #FF"}));
  EXPECT_EQ(sheet::width_lines(run.sheet()), (std::vector<std::string>{"IU=4", "IV=4"}));
}

// Appending to a worksheet whose data end at row index 10 and column index 5.
class Append : public ::testing::Test {
 protected:
  // Eleven records of six one-byte fields make 66 cells, in rows 1 to 11 and columns A to F.
  // COL=NONE keeps column widths out of the sheet. A failed ASSERT here keeps the test body from
  // running.
  void SetUp() override {
    std::string input;
    for (int i = 0; i < 11; ++i) input += ebcdic("ABCDEF", 6);
    ProcessResult result = run.convert(fixture::parameter_file({"EEEEEE", "COL=NONE"}), input);
    ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
    existing = run.sheet();
    ASSERT_EQ(sheet::range_of(existing), (std::vector<int>{0, 0, 5, 10}));
  }

  // The argument is passed as a whole parameter line, so a test that wants no LOCATE gives ";", a
  // line that sets nothing.
  ProcessResult append(const std::string& locate) {
    return run.convert(fixture::parameter_file({"E   Z  ", "WRITE=A", locate}), numbered_records(2));
  }

  // The cells this run added after the 66 old ones.
  std::vector<std::string> new_cells() {
    // This relies on the old cells still standing first in the file, in their number from SetUp;
    // with fewer than 66 lines the iterator would run past the end.
    std::vector<std::string> all = sheet::cell_lines(run.sheet());
    return std::vector<std::string>(all.begin() + 66, all.end());
  }

  ConversionRun run;
  std::string existing;
};

TEST_F(Append, WithoutLocateTheRowsFollowFromColumnA) {
  ProcessResult result = append(";");
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  EXPECT_EQ(result.output, say(finished_run_text(2, 2)));
  ASSERT_TRUE(sheet::strictly_valid(run.sheet()));
  EXPECT_EQ(new_cells(), (std::vector<std::string>{"A12 'R001", "B12 1 #FF", "A13 'R002", "B13 2 #FF"}));
  // The last row moves from 10 to 12, but the last column stays 5, because the new cells reach
  // only column B and the range must still cover the old data.
  EXPECT_EQ(sheet::range_of(run.sheet()), (std::vector<int>{0, 0, 5, 12}));
  EXPECT_EQ(sheet::width_lines(run.sheet()), std::vector<std::string>{});
}

// The position counts from the cell diagonally past the old end: A1 would be G12, so B2 is one
// further each way, H13. The two fields then fill H and I, indexes 7 and 8.
TEST_F(Append, RelativeLocateCountsFromTheExistingEnd) {
  ProcessResult result = append("LOCATE=B2");
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  EXPECT_EQ(new_cells(), (std::vector<std::string>{"H13 'R001", "I13 1 #FF", "H14 'R002", "I14 2 #FF"}));
  EXPECT_EQ(sheet::range_of(run.sheet()), (std::vector<int>{0, 0, 8, 13}));
}

// The dollar signs make the row absolute, so A$5$ points into the old rows 1 to 11 and is refused,
// leaving the worksheet byte for byte as it was.
TEST_F(Append, AbsoluteLocateOverTheOldDataIsRefusedAndBelowItTaken) {
  ProcessResult refused = append("LOCATE=A$5$");
  EXPECT_EQ(refused.status, 255);
  EXPECT_EQ(refused.output, say(banner_text() + "追加元のファイルデータとLOCATEで指定した領域が重なっています\n"));
  EXPECT_EQ(run.sheet(), existing);
  ProcessResult taken = append("LOCATE=A$11$");
  ASSERT_EQ(taken.status, 0) << cp932::to_utf8(taken.output);
  EXPECT_EQ(new_cells(), (std::vector<std::string>{"A11 'R001", "B11 1 #FF", "A12 'R002", "B12 2 #FF"}));
}

// A new month appended to last month's sheet: its .IGN is new, and made.
TEST_F(Append, DirMakesTheIgnFileWhenThereIsNoneAndAppendsToAnOldOne) {
  ProcessResult first =
      run.convert(fixture::parameter_file({"E   Z  ", "WRITE=A", "DIR=./", "LINE1=1"}), numbered_records(2));
  ASSERT_EQ(first.status, 0) << cp932::to_utf8(first.output);
  EXPECT_EQ(run.dir().read("in.IGN"), record("R001", 1));
  // The text put here replaces what the first run wrote, so the second run's record can be seen to
  // follow existing bytes and not overwrite them.
  run.dir().write("in.IGN", "old");
  ASSERT_EQ(run.convert(fixture::parameter_file({"E   Z  ", "WRITE=A", "DIR=./", "LINE1=1"}), numbered_records(2)).status,
            0);
  EXPECT_EQ(run.dir().read("in.IGN"), "old" + record("R001", 1));
}

TEST(RunLoop, AnIgnNameLongerThan259CharactersIsUsedWhole) {
  ConversionRun run;
  std::string directory = ".";
  for (char part : {'a', 'b', 'c'}) {
    // Each part is 100 characters, within the usual 255-character limit for a single name; only
    // the whole path grows long, to 305 with its slashes and 311 with the file name. mkdir makes
    // one level at a time, so it is called on every step.
    directory += "/" + std::string(100, part);
    ASSERT_EQ(mkdir(run.dir().file(directory).c_str(), 0755), 0);
  }
  directory += "/";
  ASSERT_GT(directory.size() + std::string("in.IGN").size(), 259u);
  ProcessResult result = run.convert(fixture::parameter_file({"E   Z  ", "LINE1=2", "DIR=" + directory}),
                                     numbered_records(3));
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  EXPECT_EQ(run.dir().read(directory + "in.IGN"), record("R002", 2));
  // A directory that does not exist is named whole in the message.
  std::string missing = directory + "none/";
  // The first run left a worksheet, so WRITE=O is needed for this run to get as far as the .IGN
  // file.
  ProcessResult refused = run.convert(fixture::parameter_file({"E   Z  ", "WRITE=O", "DIR=" + missing}),
                                      numbered_records(3));
  EXPECT_EQ(refused.status, 255);
  EXPECT_EQ(refused.output, say(banner_text() + "未処理データファイル[ " + missing +
                                "in.IGN ]を書き出せません\n理由：No such file or directory\n" +
                                "未処理データファイルのディレクトリーは --dir または DIR= で指定します\n"));
}

// The last parameter line is a comment whose bytes from offset 8 on are all X. Left in the buffer,
// they would give HEAD1 four stray characters and make HEAD2's key "XX" at offset 9 match,
// capturing R001. Both header columns staying empty on both rows shows that neither happened.
TEST(RunLoop, BytesPastTheRecordReadAsZeroNotAsWhatTheBufferHeldBefore) {
  // The parameter file's last line was read into the same buffer; a HEAD1
  // value behind the 7-byte record must not see it.
  ConversionRun run;
  ProcessResult result = run.convert(
      fixture::parameter_file({"E   Z  ", "HEAD1=1 8 4 K", "HEAD2=9 \"XX\" 0 4 E", ";2345678XXXXXXXXXXXX"}),
      numbered_records(2));
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  EXPECT_EQ(sheet::cell_lines(run.sheet()),
            (std::vector<std::string>{"A1 '", "B1 '", "C1 'R001", "D1 1 #FF", "A2 '", "B2 '", "C2 'R002", "D2 2 #FF"}));
}
