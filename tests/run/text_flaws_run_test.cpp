// Texts that hold what a cell may not show plainly, end to end: K text and
// TITLE headings cut through a double-byte character, whose cut halves
// become blanks in every output, and E control codes, which every output
// keeps as the EBCDIC table gives them; each counted on a warning line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/record_fixture.h"
#include "support/strict_worksheet.h"
#include "support/xlsx_contents.h"

namespace {

const std::string kShop = "\x8E\x78\x93\x58\x8E\xF3\x95\x74";  // 支店受付 in Shift-JIS, 2 bytes each

const std::string kCutWarning =
    "警告：項目の境目で切れた 2 バイト文字の半分を空白にしたセルが 2 件あります（最初のセル：A1）\n";

// The workbook's cells, or none when this machine has no reader for it.
std::vector<std::string> xlsx_texts(ConversionRun& run, const std::vector<std::string>& cells) {
  if (openpyxl_python().empty()) return {};
  EXPECT_EQ(run.run({"p.par", "in.dat", "out.xlsx"}).status, 0);
  XlsxContents contents;
  std::string error;
  EXPECT_TRUE(read_xlsx(run.dir().file("out.xlsx"), contents, error)) << error;
  std::vector<std::string> texts;
  for (const std::string& cell : cells) texts.push_back(contents.cells[cell].text);
  return texts;
}

}  // namespace

// 支店受付 under K fields of 3 and 5 bytes: the first ends on the first
// byte of 店, the second starts on its second byte. Neither half reaches a
// worksheet, workbook or CSV file.
TEST(TextFlawsRun, KTextCutThroughACharacterHasBlanksForItsHalves) {
  ConversionRun run;
  ProcessResult result = run.convert(fixture::parameter_file({"K  K    "}), kShop);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(cp932::to_utf8(result.output), finished_run_text(1, 1) + kCutWarning);
  ASSERT_TRUE(sheet::strictly_valid(run.sheet()));
  EXPECT_EQ(sheet::cell_lines(run.sheet()), (std::vector<std::string>{"A1 '支", "B1 ' 受付"}));
  ASSERT_EQ(run.run({"p.par", "in.dat", "out.csv"}).status, 0);
  EXPECT_EQ(run.dir().read("out.csv"), "\xEF\xBB\xBF支, 受付\n");
  std::vector<std::string> texts = xlsx_texts(run, {"A1", "B1"});
  if (!texts.empty()) {
    EXPECT_EQ(texts, (std::vector<std::string>{"支", " 受付"}));
  }
}

// Text that is whole stays as it is, 88 9F 88 9F (亜亜) whose second bytes
// are lead bytes too among it: no warning.
TEST(TextFlawsRun, WholeCharactersAreKept) {
  ConversionRun run;
  ProcessResult result = run.convert(fixture::parameter_file({"K K K   "}),
                                     "\x88\x9F\x88\x9F\xB1\xB2"
                                     "ab");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(cp932::to_utf8(result.output), finished_run_text(1, 1));
  EXPECT_EQ(sheet::cell_lines(run.sheet()), (std::vector<std::string>{"A1 '亜", "B1 '亜", "C1 'ｱｲab"}));
}

// A TITLE heading cut the same way by its fields: the same blanks, counted
// with the data cells, and a hint that names the heading line's columns.
TEST(TextFlawsRun, TitleHeadingsCutThroughACharacterAreNamed) {
  ConversionRun run;
  ProcessResult result =
      run.convert(fixture::parameter_file({"EE", "TITLE", "K  K    ", "", cp932::to_utf8(kShop)}), "\xC1\xC2");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(cp932::to_utf8(result.output),
            finished_run_text(1, 1) + kCutWarning +
                "ヒント：p.par(    5):TITLE の見出しで、項目の境目が 2 バイト文字を切っています（3-4 "
                "桁目の文字）。切れた半分は空白になります。見出しの文字を項目の桁に合わせてください\n");
  EXPECT_EQ(sheet::cell_lines(run.sheet()), (std::vector<std::string>{"A1 '支", "B1 ' 受付", "A2 'A", "B2 'B"}));
}

// E control codes: 05 a TAB, 25 an LF, 12 a DC2, kept in every output as the
// table gives them and counted; a WJ2 label holds the bytes, a CSV field
// the same characters (quoted, for the LF), a workbook the same characters,
// DC2 as the XLSX escape _x0012_, which openpyxl shows as it stands.
TEST(TextFlawsRun, EbcdicControlCodesAreKeptAndCounted) {
  ConversionRun run;
  ProcessResult result = run.convert(fixture::parameter_file({"E   E "}), "\xC1\x05\x25\x12\xC2\xC3");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(cp932::to_utf8(result.output), finished_run_text(1, 1) +
                                               "警告：EBCDIC の制御コードを表のとおりの制御文字（TAB、LF "
                                               "など）にしたセルが 1 件あります（最初のセル：A1）\n");
  EXPECT_EQ(sheet::cell_lines(run.sheet()), (std::vector<std::string>{"A1 'A\t\n\x12", "B1 'BC"}));
  ASSERT_EQ(run.run({"p.par", "in.dat", "out.csv"}).status, 0);
  EXPECT_EQ(run.dir().read("out.csv"), "\xEF\xBB\xBF\"A\t\n\x12\",BC\n");
  std::vector<std::string> texts = xlsx_texts(run, {"A1"});
  if (!texts.empty()) {
    EXPECT_EQ(texts, (std::vector<std::string>{"A\t\n_x0012_"}));
  }
}
