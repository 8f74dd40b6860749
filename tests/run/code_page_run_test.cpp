// CODEPAGE end to end: records of an IBM host code page, made by iconv, to
// the worksheet's cells and the console's warning; and the parameter files
// that name no code page, which convert exactly as before.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/host_text.h"
#include "support/record_fixture.h"
#include "support/strict_worksheet.h"

namespace {

using fixture::padded;
using fixture::zoned;

const char* const kLayout = "E         J     Z  ";

class CodePageRun : public ::testing::TestWithParam<const char*> {
 protected:
  std::string host(const std::string& utf8) { return host_text(GetParam(), utf8); }
  std::string dbcs(const std::string& utf8) { return host_dbcs(GetParam(), utf8); }
  // E blanks of this code page are 40 as in every EBCDIC.
  std::string field(const std::string& bytes, size_t length) { return bytes + std::string(length - bytes.size(), '\x40'); }

  ConversionRun run;
};

TEST_P(CodePageRun, MixedAndPureDoubleByteFieldsBecomeTheirText) {
  std::string codePage = GetParam();
  // Ten bytes that end inside a double-byte run, in the middle of 本.
  std::string cut = host("XY") + "\x0E" + dbcs("漢字山") + dbcs("本").substr(0, 1);
  std::string records = field(host("AB漢字"), 10) + dbcs("東京都") + zoned(123, 3) +   //
                        cut + "\x42\x6A" + dbcs("川") + std::string(2, '\0') + zoned(-456, 3);  // 00 00: a blank
  ProcessResult result = run.convert(
      fixture::parameter_file({kLayout, "CODEPAGE=" + codePage, "HEAD1=1 0 10 E"}), records);
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  EXPECT_EQ(cp932::to_utf8(result.output),
            finished_run_text(2, 2) + "警告：変換できない漢字コードを〓にしたセルが 1 件あります（最初のセル：C2）\n");
  ASSERT_TRUE(sheet::strictly_valid(run.sheet()));
  EXPECT_EQ(sheet::cell_lines(run.sheet()),
            (std::vector<std::string>{"A1 'AB漢字", "B1 'AB漢字", "C1 '東京都", "D1 123 #FF",  //
                                      "A2 'AB漢字", "B2 'XY漢字山", "C2 '〓川", "D2 -456 #FF"}));
}

INSTANTIATE_TEST_SUITE_P(CodePages, CodePageRun, ::testing::ValuesIn(kHostCodePages),
                         [](const auto& test) { return code_page_test_name(test.param); });

// A header item's text is written in every row it leads: a 〓 in it counts
// once for each of those cells, as a field's would.
TEST(CodePageRunHeaders, AGetaMarkInAHeaderItemCountsInEveryRowItLeads) {
  ConversionRun run;
  std::string records = host_text("IBM-939", "AB") + "\x0E\x42\x6A\x0F" +  // AB〓
                        host_text("IBM-939", "CD    ") + host_text("IBM-939", "EF    ");
  ProcessResult result = run.convert(fixture::parameter_file({"E     ", "CODEPAGE=IBM-939", "HEAD1=1 0 6 E"}), records);
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  EXPECT_EQ(cp932::to_utf8(result.output),
            finished_run_text(3, 3) + "警告：変換できない漢字コードを〓にしたセルが 4 件あります（最初のセル：A1）\n");
  EXPECT_EQ(sheet::cell_lines(run.sheet()),
            (std::vector<std::string>{"A1 'AB〓", "B1 'AB〓", "A2 'AB〓", "B2 'CD", "A3 'AB〓", "B3 'EF"}));
}

TEST(CodePageRunRefused, AnUnknownCodePageIsReportedWithItsLineAndNothingIsWritten) {
  ConversionRun run;
  run.dir().write("out.wj2", "old sheet");
  ProcessResult result = run.convert(fixture::parameter_file({"E ", "CODEPAGE=IBM-9390"}), "\xC1\xC2");
  EXPECT_EQ(result.status, 255);
  EXPECT_NE(cp932::to_utf8(result.output)
                .find("p.par(    2):CODEPAGEの値に誤りがあります  (IBM-930, IBM-939, IBM-1390, IBM-1399)\n"),
            std::string::npos);
  EXPECT_EQ(run.sheet(), "old sheet");
}

// The same two bytes with a gaiji file beside the program: a gaiji code in
// a JEF field, the code page's own character in a CODEPAGE one.
TEST(CodePageGaiji, TheGaijiFileIsForTheJefOfTheDefaultCodePageOnly) {
  TempDir dir;
  std::filesystem::copy_file(HOSHIZU_EXE, dir.file("hoshizu"));
  std::string one = host_dbcs("IBM-930", "一");
  char key[8];
  std::snprintf(key, sizeof key, "%X%X", static_cast<unsigned char>(one[0]), static_cast<unsigned char>(one[1]));
  dir.write("hoshizu.GAI", std::string(key) + " F040\n");
  dir.write("in.dat", one);
  for (const char* codePage : {"; JEF", "CODEPAGE=IBM-930"}) {
    dir.write("p.par", fixture::parameter_file({"J ", codePage, "WRITE=O"}));
    ProcessResult result = run_process(dir.file("hoshizu"), {"p.par", "in.dat", "out.wj2"}, "", dir.path());
    ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
    EXPECT_EQ(sheet::cell_lines(dir.read("out.wj2")),
              (std::vector<std::string>{*codePage == 'C' ? "A1 '一" : "A1 '\xEE\x80\x80"}))
        << codePage;
  }
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint64_t fnv1a(const std::string& bytes) {
  uint64_t hash = 0xcbf29ce484222325u;
  for (unsigned char byte : bytes) hash = (hash ^ byte) * 0x100000001b3u;
  return hash;
}

// The bundled example names neither RECFM nor CODEPAGE: its worksheet is
// the one the build before these keywords wrote, byte for byte, but for
// its date column, whose cells have been dates (D) and not labels since the
// example's date became eight zoned digits.
TEST(WithoutTheInputKeywords, TheExampleConvertsAsTheBuildBeforeDid) {
  const std::string source = HOSHIZU_SOURCE_DIR;
  ConversionRun run;
  ProcessResult result =
      run.convert(read_file(source + "/examples/sales.par"), read_file(source + "/examples/sales.dat"));
  ASSERT_EQ(result.status, 0);
  std::string sheet = run.sheet();
  EXPECT_EQ(sheet.size(), 44189u);
  EXPECT_EQ(fnv1a(sheet), 0xf398fd4c021dd7d9u);
}

}  // namespace
