// Hostile input that a user can produce, end to end: the real executable on
// real files. Each refused run prints a clear message, ends with status 255
// and leaves every file that existed before it byte for byte as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/device_node.h"
#include "support/process.h"
#include "support/strict_worksheet.h"
#include "support/temp_dir.h"

namespace {

// A layout of two fields, E(4) and Z(3): records of 7 bytes.
const std::string kLayout = "E   Z  \nL   F\n";
const std::string kRecord = "\xC1\xC2\xC3\xC4\xF1\xF2\xC3";

struct BadInput {
  const char* name;
  std::string parameters;   // the parameter file's bytes
  std::string input;        // the input file's bytes
  const char* message;      // UTF-8, part of what the run prints
};

void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

const BadInput kBadParameterFiles[] = {
    {"EmptyParameterFile", "", kRecord, "パラメーターファイル[ p.par ]が読めません"},
    {"MegabyteSingleLine", std::string(1 << 20, 'E'), kRecord, "p.par(    1):１レコードが長すぎます  (Max 8192 Byte)"},
    {"NulInTheLayoutLine", std::string("E   \0  Z  \nL   F\n", 17), kRecord,
     "p.par(    1):行の中にNULバイト(0x00)があります"},
    {"NulInAKeywordLine", kLayout + std::string("HEAD1=1 0 \0 4 E\n", 16), kRecord,
     "p.par(    3):行の中にNULバイト(0x00)があります"},
    {"EndMarkMidLine", "E   Z  \nL   F\nPAGE=\x1A" "3\nZERO=NONE\n", kRecord,
     "p.par(    3):ファイルの途中に終端記号(0x1A)があります"},
    {"EndMarkBeforeLastLine", kLayout + "\x1AZERO=NONE\n", kRecord,
     "p.par(    3):ファイルの途中に終端記号(0x1A)があります"},
    // A lone Shift-JIS lead byte as the format word.
    {"LeadByteEndsALine", kLayout + "HEAD1=1 0 4 E \x82\n", kRecord,
     "p.par(    3):出力ﾌｫｰﾏｯﾄの定義に誤りがあります"},
    // Offsets beyond the record buffer are refused when the file is read.
    {"LineKeyOffsetOf32767", kLayout + "LINE2=32767 \"A\"\n", kRecord, "p.par(    3):LINE2のオフセットに誤りがあります"},
    {"HeadKeyOffsetOf32767", kLayout + "HEAD2=32767 \"A\" 0 4 E\n", kRecord,
     "p.par(    3):HEAD2のキーのオフセットに誤りがあります"},
    {"HeadOffsetOf32767", kLayout + "HEAD1=1 32767 4 E\n", kRecord, "p.par(    3):HEAD1のオフセットに誤りがあります"},
    // Values reaching past the cleared record buffer are refused when read.
    {"HeadItemPastTheBuffer", "S" + std::string(7999, ' ') + "E" + std::string(189, ' ') + "\nHEAD1=1 8189 239 E\n",
     kRecord, "p.par(    2):HEAD1のオフセットに誤りがあります"},
    {"PageKeyOffsetOf32767", kLayout + "NEW PAGE=32767 x\"C1\"\n", kRecord,
     "p.par(    3):NEW PAGEのオフセットに誤りがあります"},
};

class BadParameterFile : public testing::TestWithParam<BadInput> {};

// Every file in dir with its bytes.
std::map<std::string, std::string> snapshot(const TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    if (entry.is_regular_file()) files[entry.path().filename()] = dir.read(entry.path().filename());
  }
  return files;
}

TEST_P(BadParameterFile, IsRefusedWithAMessageAndNothingChanges) {
  const BadInput& c = GetParam();
  TempDir dir;
  dir.write("p.par", c.parameters);
  dir.write("in.dat", c.input);
  dir.write("out.wj2", "an existing file that a refused run must leave alone");
  auto before = snapshot(dir);
  ProcessResult result = run_hoshizu({"p.par", "in.dat", "out.wj2"}, "", dir.path());
  std::string output = cp932::to_utf8(result.output);
  EXPECT_EQ(result.status, 255) << output;
  EXPECT_NE(output.find(c.message), std::string::npos) << output;
  EXPECT_EQ(snapshot(dir), before);
}

INSTANTIATE_TEST_SUITE_P(Table, BadParameterFile, testing::ValuesIn(kBadParameterFiles),
                         [](const auto& test) { return std::string(test.param.name); });

// Refused runs over files, directories and devices. The directory holds
// p.par (kLayout and the case's keyword lines), in.dat (two records) and
// whatever the case prepares; the command line is the case's.
struct RefusedRun {
  const char* name;
  const char* keywords;                  // after kLayout
  std::vector<std::string> arguments;    // p.par first
  void (*prepare)(const TempDir& dir);   // makes what the case needs; may be null
  const char* message;                   // UTF-8, part of what the run prints
};

void PrintTo(const RefusedRun& c, std::ostream* os) { *os << c.name; }

void make_full_device(const TempDir& dir) { device_in(dir, "full", "/dev/full"); }

void make_old_worksheet(const TempDir& dir) { dir.write("out.wj2", "an earlier worksheet, or anything else"); }

void make_output_directory(const TempDir& dir) {
  ASSERT_EQ(mkdir(dir.file("outdir").c_str(), 0755), 0);
  dir.write("outdir/inside", "kept");
}

void make_input_links(const TempDir& dir) {
  ASSERT_EQ(symlink("in.dat", dir.file("link.dat").c_str()), 0);
  ASSERT_EQ(link(dir.file("in.dat").c_str(), dir.file("hard.dat").c_str()), 0);
  ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0755), 0);
}

void make_input_beside_its_ign(const TempDir& dir) {
  ASSERT_EQ(mkdir(dir.file("d").c_str(), 0755), 0);
  dir.write("d/in.IGN", kRecord + kRecord);
}

void make_old_ign_and_worksheet(const TempDir& dir) {
  make_old_worksheet(dir);
  dir.write("in.IGN", "records skipped by an earlier run");
}

// A worksheet of the program cut 7 bytes before its end: the cut INTEGER
// cell's column 1 and row 0 then look like an EOF record (01 00 00 00).
void make_cut_worksheet(const TempDir& dir) {
  dir.write("one.par", kLayout + "WRITE=O\n");
  dir.write("one.dat", kRecord);
  ASSERT_EQ(run_hoshizu({"one.par", "one.dat", "whole.wj2"}, "", dir.path()).status, 0);
  std::string whole = dir.read("whole.wj2");
  ASSERT_EQ(whole.substr(whole.size() - 11, 4), std::string("\x01\x00\x00\x00", 4));
  dir.write("out.wj2", whole.substr(0, whole.size() - 7));
}

// An earlier unprocessed-data file name planted as a link to a precious file.
void plant_ign_link(const TempDir& dir) {
  make_old_worksheet(dir);
  dir.write("precious.txt", "precious");
  ASSERT_EQ(symlink("precious.txt", dir.file("in.IGN").c_str()), 0);
}

// A FIFO where the output goes, with nobody reading it.
void make_output_fifo(const TempDir& dir) { ASSERT_EQ(mkfifo(dir.file("out.wj2").c_str(), 0600), 0); }

// An input that is a directory, beside an old worksheet.
void make_input_directory(const TempDir& dir) {
  make_old_worksheet(dir);
  ASSERT_EQ(mkdir(dir.file("indir").c_str(), 0755), 0);
}

// A sheet whose run ended with 255 after its rows (a short last record): its
// RANGE still holds zeros, though 3 rows of cells follow.
void make_sheet_with_a_stale_range(const TempDir& dir) {
  dir.write("one.par", kLayout + "WRITE=O\n");
  dir.write("one.dat", kRecord + kRecord + kRecord + "\xC1");
  ASSERT_EQ(run_hoshizu({"one.par", "one.dat", "out.wj2"}, "", dir.path()).status, 255);
}

const RefusedRun kRefusedRuns[] = {
    {"OutputIsTheParameterFile",
     "WRITE=O\n",
     {"p.par", "in.dat", "p.par"},
     nullptr,
     "パラメーターファイル名と出力ファイル名が同じです"},
    {"IgnFileIsTheParameterFile",
     "WRITE=O\nDIR=./\nLINE1=1\n",
     {"in.IGN", "in.dat", "out.wj2"},
     [](const TempDir& dir) { dir.write("in.IGN", kLayout + "WRITE=O\nDIR=./\nLINE1=1\n"); },
     "未処理データファイル[ ./in.IGN ]がパラメーターファイルと同じです"},
    {"IgnFileIsAPlantedLink",
     "WRITE=O\nDIR=./\nLINE1=1\n",
     {"p.par", "in.dat", "out.wj2"},
     plant_ign_link,
     "未処理データファイル[ ./in.IGN ]はシンボリックリンクです"},
    {"InputIsADirectory",
     "WRITE=O\n",
     {"p.par", "indir", "out.wj2"},
     make_input_directory,
     "入力ファイル[ indir ]がありません"},
    {"OutputIsAFifoWithoutReader",
     "WRITE=O\n",
     {"p.par", "in.dat", "out.wj2"},
     make_output_fifo,
     "エラー：出力ファイルが作成できません [ out.wj2 ]"},
    {"AppendBelowAStaleRange",
     "WRITE=A\n",
     {"p.par", "in.dat", "out.wj2"},
     make_sheet_with_a_stale_range,
     "エラー：出力ファイルのセル B3 がＲＡＮＧＥの終わり A1 の外にあります [ out.wj2 ]"},
    {"OutputIsADirectory",
     "WRITE=O\n",
     {"p.par", "in.dat", "outdir"},
     make_output_directory,
     "エラー：出力ファイルが作成できません [ outdir ]"},
    {"OutputIsADirectoryToAppendTo",
     "WRITE=A\n",
     {"p.par", "in.dat", "outdir"},
     make_output_directory,
     "エラー：出力ファイルがオープンできません [ outdir ]"},
    {"OutputIsADirectoryAndNoAnswer", "", {"p.par", "in.dat", "outdir"}, make_output_directory, "キャンセルされました"},
    {"DirDoesNotExist",
     "WRITE=O\nDIR=missing/\n",
     {"p.par", "in.dat", "out.wj2"},
     make_old_worksheet,
     "未処理データファイル[ missing/in.IGN ]を書き出せません"},
    {"DirIsAFile",
     "WRITE=O\nDIR=p.par/\n",
     {"p.par", "in.dat", "out.wj2"},
     make_old_worksheet,
     "未処理データファイル[ p.par/in.IGN ]を書き出せません"},
    {"DirIsNotWritable",
     "WRITE=O\nDIR=/proc/\n",
     {"p.par", "in.dat", "out.wj2"},
     make_old_worksheet,
     "未処理データファイル[ /proc/in.IGN ]を書き出せません"},
    {"InputAsOutputDotSlash",
     "WRITE=O\n",
     {"p.par", "in.dat", "./in.dat"},
     make_input_links,
     "入力ファイル名と出力ファイル名が同じです"},
    {"InputAsOutputThroughADirectory",
     "WRITE=O\n",
     {"p.par", "in.dat", "sub/../in.dat"},
     make_input_links,
     "入力ファイル名と出力ファイル名が同じです"},
    {"InputAsOutputBySymlink",
     "WRITE=O\n",
     {"p.par", "link.dat", "in.dat"},
     make_input_links,
     "入力ファイル名と出力ファイル名が同じです"},
    {"InputAsOutputByHardLink",
     "WRITE=A\n",
     {"p.par", "hard.dat", "in.dat"},
     make_input_links,
     "入力ファイル名と出力ファイル名が同じです"},
    {"IgnFileIsTheInput",
     "WRITE=O\nDIR=d/\nLINE1=1\n",
     {"p.par", "d/in.IGN", "out.wj2"},
     make_input_beside_its_ign,
     "未処理データファイル[ d/in.IGN ]が入力ファイルと同じです"},
    {"IgnFileIsTheOutput",
     "WRITE=O\nDIR=./\nLINE1=1\n",
     {"p.par", "in.dat", "in.IGN"},
     make_old_ign_and_worksheet,
     "未処理データファイル[ ./in.IGN ]が出力ファイルと同じです"},
    {"AppendToACutWorksheet",
     "WRITE=A\n",
     {"p.par", "in.dat", "out.wj2"},
     make_cut_worksheet,
     "エラー：出力ファイルがＥＯＦレコードで終わっていません [ out.wj2 ]"},
    // A device is never written to as an output (nor replaced).
    {"FullDevice",
     "WRITE=O\n",
     {"p.par", "in.dat", "full"},
     make_full_device,
     "エラー：出力ファイルが作成できません [ full ]"},
};

class RefusedRunTable : public testing::TestWithParam<RefusedRun> {};

TEST_P(RefusedRunTable, SaysWhyAndLeavesEveryFileAsItWas) {
  const RefusedRun& c = GetParam();
  TempDir dir;
  dir.write("p.par", kLayout + c.keywords);
  dir.write("in.dat", kRecord + kRecord);
  if (c.prepare) c.prepare(dir);
  auto before = snapshot(dir);
  std::string inside = dir.read("outdir/inside");
  ProcessResult result = run_hoshizu(c.arguments, "", dir.path());
  std::string output = cp932::to_utf8(result.output);
  EXPECT_EQ(result.status, 255) << output;
  EXPECT_NE(output.find(c.message), std::string::npos) << output;
  EXPECT_EQ(snapshot(dir), before);
  EXPECT_EQ(dir.read("outdir/inside"), inside);
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedRunTable, testing::ValuesIn(kRefusedRuns),
                         [](const auto& test) { return std::string(test.param.name); });

// Hostile-looking input that is sound and converts: what the worksheet
// then holds is stated by the case.
struct SoundRun {
  const char* name;
  std::string parameters;
  std::string input;
  std::vector<std::string> cells;  // sheet::cell_lines of the worksheet
};

void PrintTo(const SoundRun& c, std::ostream* os) { *os << c.name; }

// Records of 8190 bytes: an S area of 8000 bytes, then an E field of 190.
const std::string kWideLayout = "S" + std::string(7999, ' ') + "E" + std::string(189, ' ') + "\n";
const std::string kWideRecord = std::string(8000, '\0') + std::string(189, '\xC1') + "\xC2";

const SoundRun kSoundRuns[] = {
    // A header value past the record's end reads the cleared buffer: its
    // text ends with the record (E: F2 C3 is "2C").
    {"HeadItemPastTheRecord", kLayout + "HEAD1=1 5 200 E\n", kRecord, {"A1 '2C", "B1 'ABCD", "C1 123 #80"}},
    // Up to the last byte of the cleared record buffer (8193 bytes), past
    // an 8190-byte record (the sanitized suite checks that no read goes
    // further).
    {"HeadItemsToTheBufferEnd",
     kWideLayout + "HEAD1=1 8189 4 E\nHEAD2=8189 x\"C2\" 8100 93 K\n",
     kWideRecord,
     {"A1 'B", "B1 '" + std::string(89, '\xC1') + "\xC2", "C1 '" + std::string(189, 'A') + "B"}},
    // Line numbers have no upper limit but their 16 bits; a header item
    // never captured stays an empty label.
    {"LineNumbersOf32767",
     kLayout + "PAGE=32767\nLINE1=32767\nHEAD1=32767 0 4 E\n",
     kRecord,
     {"A1 '", "B1 'ABCD", "C1 123 #80"}},
    // A lone lead byte at the very end of the file, in a comment.
    {"LeadByteEndsTheFile", kLayout + "; \x82", kRecord, {"A1 'ABCD", "B1 123 #80"}},
    // A lead byte in a K field without the byte that ends its pair is a
    // blank: the label holds no broken pair.
    {"LeadByteEndsAField", "K  \nL\n", "A\x82 ", {"A1 'A"}},
    // An end mark as the last byte of the file, after its last line end.
    {"EndMarkEndsTheFile", kLayout + "\x1A", kRecord, {"A1 'ABCD", "B1 123 #80"}},
};

class SoundRunTable : public testing::TestWithParam<SoundRun> {};

TEST_P(SoundRunTable, ConvertsAsStated) {
  const SoundRun& c = GetParam();
  TempDir dir;
  dir.write("p.par", c.parameters);
  dir.write("in.dat", c.input);
  ProcessResult result = run_hoshizu({"p.par", "in.dat", "out.wj2"}, "", dir.path());
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  std::string sheet = dir.read("out.wj2");
  EXPECT_TRUE(sheet::strictly_valid(sheet));
  std::vector<std::string> expected;
  for (const std::string& line : c.cells) expected.push_back(cp932::to_utf8(line));
  EXPECT_EQ(sheet::cell_lines(sheet), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, SoundRunTable, testing::ValuesIn(kSoundRuns),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
