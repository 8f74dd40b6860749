// Conversions to XLSX end to end: the built executable writes a workbook
// when the output name ends in .xlsx, read back with openpyxl; the same
// fixture converted to WJ2 and through "wj2cat --xlsx" gives the same
// cells; the console is the WJ2 run's; appending is refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/record_fixture.h"
#include "support/sheet_fixture.h"
#include "support/xlsx_contents.h"

namespace {

using fixture::ebcdic;
using fixture::empty_record;
using fixture::full_record;
using fixture::zoned;

// Each test writes a parameter file and EBCDIC records into a run directory, starts the converter
// there and checks exit status, console text and what the output holds. Workbooks are read back
// into maps from cell name to cell, so a comparison also catches missing and extra cells. The
// helpers here build the expected cells, and the fixture's convert() is the usual way into the
// program; its input files are rewritten on each call, while outputs stay until replaced. Tests
// that read a workbook begin with REQUIRE_XLSX_READER; those that judge only status, text or raw
// bytes do without it.
std::string parameters(const std::vector<std::string>& settings = {}) {
  return fixture::every_type_parameters(settings);
}

// A failed read is recorded as a test failure but does not stop the test: the caller goes on with
// whatever contents were filled in, so later checks may fail as well.
XlsxContents read_back(const std::string& path) {
  XlsxContents contents;
  std::string error;
  if (!read_xlsx(path, contents, error)) ADD_FAILURE() << error;
  return contents;
}

// Cells are compared field by field, so the parts a text does not use are fixed too: the number is
// 0.0 and the number format is General.
XlsxCell text(const std::string& value, const std::string& alignment) {
  return XlsxCell{'s', value, 0.0, "General", alignment};
}
// A number carries no alignment of its own, which the reader shows as "-".
XlsxCell number(double value, const std::string& format) { return XlsxCell{'n', "", value, format, "-"}; }
// Kind 'e' is a cell that is present with a format or alignment but no value. It differs from a
// cell that is absent, which has no entry in the map at all.
XlsxCell empty(const std::string& format, const std::string& alignment = "-") {
  return XlsxCell{'e', "", 0.0, format, alignment};
}

// Accepts a range of one character because the width read back includes cell padding: for 10
// characters, 10.71 passes while 9.9 and 11 do not.
bool shows_width(double width, double characters) { return width >= characters && width < characters + 1; }

std::string wj2cat() { return std::string(HOSHIZU_BIN_DIR) + "/wj2cat"; }

// The framework builds a new fixture object for each test, so tests share no files. Conversions
// within one test do share a directory, and some tests rely on that to meet an existing output.
class XlsxConversion : public testing::Test {
 protected:
  // Converts into out.xlsx (or another name) after writing p.par and in.dat.
  ProcessResult convert(const std::string& parameterFile, const std::string& input,
                        const std::string& output = "out.xlsx", const std::string& keys = "") {
    run.dir().write("p.par", parameterFile);
    run.dir().write("in.dat", input);
    // The names are passed relative to the run directory, and the console repeats the output name
    // as given. Expected messages therefore say [ out.xlsx ], while reading the result needs
    // run.dir().file().
    return run.run({"p.par", "in.dat", output}, keys);
  }

  ConversionRun run;
};

}  // namespace

TEST_F(XlsxConversion, WritesTheCellsOfEveryFieldTypeWithTheirFormatsAlignmentsAndWidths) {
  REQUIRE_XLSX_READER();
  // The title is in row 3, so the records land in rows 4 and 5. B5 repeats the text of B4 although
  // its record is blank, because the header item captured from the first record is carried on to
  // it.
  ProcessResult result = convert(parameters(), full_record() + empty_record());
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  // The second record gives several zeros, but the warning counts one cell, H5: the zeros in the
  // other number columns are not reported.
  EXPECT_EQ(cp932::to_utf8(result.output),
            finished_run_text(2, 2) + "警告：空白だけの数値項目を 0 にしたセルが 1 件あります（最初のセル：H5）\n");
  XlsxContents sheet = read_back(run.dir().file("out.xlsx"));

  std::map<std::string, XlsxCell> expected = {
      {"B3", text("品名", "center")},          {"C3", text("見出し", "left")},
      {"B4", text("ｱｲｳ AB", "center")},        {"C4", text("ｱｲｳ AB", "right")},
      {"D4", text("売上合計", "left")},        {"E4", text("\uE000xy", "center")},
      {"F4", number(123.45, "0.00")},          {"G4", number(-1234567, "#,##0;(#,##0)")},
      {"H4", number(0.25, "0%")},              {"I4", number(7, "General")},
      {"J4", number(123.4, "\"¥\"#,##0.0;(\"¥\"#,##0.0)")},
      {"K4", number(123.45, "0.00E+00")},      {"L4", number(5, "General")},
      {"M4", number(9, "General")},
      // The empty record: blank texts are empty aligned cells, zeros are zeros.
      {"B5", text("ｱｲｳ AB", "center")},        {"C5", empty("General", "right")},
      {"D5", empty("General", "left")},        {"E5", empty("General", "center")},
      {"F5", number(0, "0.00")},               {"G5", number(0, "#,##0;(#,##0)")},
      {"H5", number(0, "0%")},                 {"I5", number(0, "General")},
      {"J5", number(0, "\"¥\"#,##0.0;(\"¥\"#,##0.0)")},
      {"K5", number(0, "0.00E+00")},           {"L5", number(0, "General")},
      {"M5", number(0, "General")},
  };
  EXPECT_EQ(sheet.cells, expected);
  // COL=B 20; the derived widths: E 6, J 8, K 4, Z 7+1, P 2*4, N 5+1; A keeps the default.
  // Wider where a value shows wider, by a fifth and a digit for a
  // substitute font: "ｱｲｳ AB" (its capitals wider than a digit) 6.7 to 10,
  // "売上合計" 8 to 11, "〓xy" 4 to 6, "123.45" 6 to 9, "(1,234,567)" 11 to
  // 15, "¥123.4" 6 to 9, "1.23E+02" 8 to 11; "25%" 3.5 to 6 is no wider.
  double widths[] = {10, 20, 10, 11, 6, 9, 15, 6, 4, 9, 11, 4, 4, 10};
  // Index 0 is column A and index 13 is column N. Both lie outside the converted columns B to M
  // and keep the default of 10.
  for (size_t column = 0; column < std::size(widths); ++column)
    EXPECT_TRUE(shows_width(sheet.widths[column], widths[column])) << column << ": " << sheet.widths[column];
}

TEST_F(XlsxConversion, SuppressedCellsKeepTheirNumberFormatAsEmptyCells) {
  REQUIRE_XLSX_READER();
  // The header item is captured from this record too: blank, so no cell.
  ProcessResult result = convert(parameters({"ZERO=None", "SPACE=None"}), empty_record());
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  XlsxContents sheet = read_back(run.dir().file("out.xlsx"));
  // B4 to E4 are absent because SPACE=None drops blank texts together with their alignment. I4 is
  // absent because its suppressed zero has no number format to keep, unlike its neighbours.
  std::map<std::string, XlsxCell> expected = {
      {"B3", text("品名", "center")},
      {"C3", text("見出し", "left")},
      {"F4", empty("0.00")},
      {"G4", empty("#,##0;(#,##0)")},
      {"H4", empty("0%")},
      {"J4", empty("\"¥\"#,##0.0;(\"¥\"#,##0.0)")},
      {"K4", empty("0.00E+00")},
      {"L4", empty("General")},  // G and + have number formats of their own
      {"M4", empty("General")},
  };
  EXPECT_EQ(sheet.cells, expected);
}

TEST_F(XlsxConversion, TheSameFixtureThroughWj2AndWj2catGivesTheSameWorkbook) {
  REQUIRE_XLSX_READER();
  // The blank record sits between two full ones, and ZERO=None below turns its zeros into
  // formatted empty cells. The way through WJ2 must therefore carry empty cells as well as values,
  // and keep the row order.
  std::string input = full_record() + empty_record() + full_record();
  ProcessResult direct = convert(parameters({"ZERO=None"}), input, "direct.xlsx");
  ASSERT_EQ(direct.status, 0) << cp932::to_utf8(direct.output);
  ProcessResult viaWj2 = convert(parameters({"ZERO=None"}), input, "out.wj2");
  ASSERT_EQ(viaWj2.status, 0) << cp932::to_utf8(viaWj2.output);
  EXPECT_EQ(direct.output, viaWj2.output);  // the same console

  // wj2cat is started directly and not through the run object, so both of its file names are given
  // as paths into the run directory.
  ProcessResult migrated = run_process(wj2cat(), {"--xlsx", run.dir().file("out.wj2"), run.dir().file("m.xlsx")});
  ASSERT_EQ(migrated.status, 0);
  XlsxContents fromRun = read_back(run.dir().file("direct.xlsx"));
  XlsxContents fromWj2 = read_back(run.dir().file("m.xlsx"));
  // The title, two full rows of 12 cells, and the zero row without its I
  // cell (no number format to keep).
  EXPECT_EQ(fromRun.cells.size(), 2u + 12u + 11u + 12u);
  // The count above is checked first because two workbooks that lack the same cells would also
  // compare equal.
  EXPECT_TRUE(fromRun == fromWj2);
}

TEST_F(XlsxConversion, RowsGoPastTheWorksheetLimit) {
  REQUIRE_XLSX_READER();
  std::string input;
  // Each record is 7 bytes: "R" with the last digit of i, then i as five zoned digits. Record 9000
  // becomes "R0" and 9000.
  for (int i = 1; i <= 9000; ++i) input += ebcdic("R" + std::to_string(i % 10), 2) + zoned(i, 5);
  // The first line lays out the record position by position: E with its blank covers the 2 text
  // bytes, Z with four blanks the 5 digits.
  std::string parameterFile = fixture::parameter_file({"E Z    ", "TITLE", "K", "", "heading"});
  ProcessResult result = convert(parameterFile, input);
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  // The whole console text is compared. The 9001 rows fit in one sheet, so no line with a sheet
  // count may follow.
  EXPECT_EQ(result.output, cp932::from_utf8(finished_run_text(9000, 9000)));
  XlsxContents sheet = read_back(run.dir().file("out.xlsx"));
  // One heading cell plus two cells for each of 9000 records makes 18001. The heading takes row 1,
  // so record i is in row i + 1 and the last one in row 9001.
  EXPECT_EQ(sheet.cells.size(), 1u + 2u * 9000u);
  EXPECT_EQ(sheet.cells["A9001"], text("R0", "left"));
  EXPECT_EQ(sheet.cells["B9001"], number(9000, "General"));

  // The worksheet stops at its 8192 rows.
  ProcessResult wj2 = convert(parameterFile, input, "out.wj2");
  EXPECT_EQ(wj2.status, 255);
  EXPECT_NE(cp932::to_utf8(wj2.output).find("レコード数が８１９２件を越えました"), std::string::npos);
}

TEST_F(XlsxConversion, TitleRowsGoPastTheWorksheetLimit) {
  REQUIRE_XLSX_READER();
  // A8192 is the last row a WJ2 worksheet has. The first title takes it, the second goes to row
  // 8193 and the record to row 8194, so both titles and data cross the limit.
  ProcessResult result = convert(
      fixture::parameter_file({"E Z    ", "LOCATE=A8192", "TITLE", "K", "", "one", "TITLE", "K", "", "two"}),
      ebcdic("AB", 2) + zoned(1, 5));
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  XlsxContents sheet = read_back(run.dir().file("out.xlsx"));
  EXPECT_EQ(sheet.cells["A8192"], text("one", "left"));
  EXPECT_EQ(sheet.cells["A8193"], text("two", "left"));
  EXPECT_EQ(sheet.cells["A8194"], text("AB", "left"));
}

TEST_F(XlsxConversion, AnyCaseOfTheExtensionWritesAWorkbook) {
  REQUIRE_XLSX_READER();
  ProcessResult result = convert(fixture::parameter_file({"E Z    "}), ebcdic("AB", 2) + zoned(1, 5), "Out.XlSx");
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  // The file is looked up under the exact spelling given, so the case of the name must be kept.
  // One record without a title gives two cells.
  EXPECT_EQ(read_back(run.dir().file("Out.XlSx")).cells.size(), 2u);
}

// WRITE=A is refused; the question offers no append, so the key a asks again.
TEST_F(XlsxConversion, AppendingToAnExistingWorkbookIsRefusedAndLeavesItAsItWas) {
  // These bytes are no workbook at all, so even opening the file and saving it again would change
  // them and show in the last check.
  std::string old = "an existing workbook";
  const std::string prompt = "すでに[ out.xlsx ]があります  ( [O]..上書  [ESC]..ｷｬﾝｾﾙ ) : ";
  // WRITE=A is refused without a question. The setting ";" makes no WRITE choice, so the run asks:
  // the key a is echoed and the prompt comes again, then ESC is echoed and cancels the run.
  struct {
    const char* setting;
    const char* keys;
    std::string console;
  } cases[] = {
      {"WRITE=A", "", "エラー：ＸＬＳＸファイルには追記できません [ out.xlsx ]\n"},
      {";", "a\x1b", prompt + "a\n" + prompt + "\x1b\n\nキャンセルされました\n"},
  };
  for (const auto& c : cases) {
    // The old file is put back before each case, so one case cannot pass or fail through what the
    // one before it did.
    run.dir().write("out.xlsx", old);
    ProcessResult result =
        convert(fixture::parameter_file({"E Z    ", c.setting}), ebcdic("AB", 2) + zoned(1, 5), "out.xlsx", c.keys);
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.output, cp932::from_utf8(banner_text() + c.console)) << cp932::to_utf8(result.output);
    EXPECT_EQ(run.dir().read("out.xlsx"), old);
  }
}

TEST_F(XlsxConversion, OverwriteAndANewFileWorkAndEscCancels) {
  REQUIRE_XLSX_READER();
  std::string record = ebcdic("AB", 2) + zoned(1, 5);
  // Keys are given only where a question is expected: with an existing file and no WRITE setting.
  // WRITE=A succeeds here because there is no file yet to append to.
  struct {
    const char* setting;
    const char* keys;
    bool existing;
  } cases[] = {{"WRITE=O", "", true}, {";", "o", true}, {"WRITE=A", "", false}, {";", "", false}};
  for (const auto& c : cases) {
    if (c.existing) run.dir().write("out.xlsx", "an existing workbook");
    // The earlier cases leave a workbook behind. Without removing it, WRITE=A would be refused and
    // the last case would stop at the overwrite question.
    if (!c.existing) std::remove(run.dir().file("out.xlsx").c_str());
    ProcessResult result = convert(fixture::parameter_file({"E Z    ", c.setting}), record, "out.xlsx", c.keys);
    EXPECT_EQ(result.status, 0) << c.setting << c.keys << cp932::to_utf8(result.output);
    EXPECT_EQ(read_back(run.dir().file("out.xlsx")).cells.size(), 2u) << c.setting << c.keys;
  }
  // The file exists and the parameters say nothing about writing, so the run asks; ESC must end it
  // before the old bytes are touched.
  run.dir().write("out.xlsx", "kept");
  ProcessResult cancelled = convert(fixture::parameter_file({"E Z    "}), record, "out.xlsx", "\x1b");
  EXPECT_EQ(cancelled.status, 255);
  EXPECT_NE(cp932::to_utf8(cancelled.output).find("\nキャンセルされました\n"), std::string::npos);
  EXPECT_EQ(run.dir().read("out.xlsx"), "kept");
}

TEST_F(XlsxConversion, AnOutputThatCannotBeCreatedIsReportedBeforeTheRun) {
  ProcessResult result = convert(fixture::parameter_file({"E Z    "}), ebcdic("AB", 2) + zoned(1, 5), "no/out.xlsx");
  EXPECT_EQ(result.status, 255);
  // The directory "no" does not exist. The output is exactly the banner, the error and the
  // system's reason, which shows that the run stopped before any record was reported.
  EXPECT_EQ(result.output, cp932::from_utf8(banner_text() + "エラー：出力ファイルが作成できません [ no/out.xlsx ]\n" +
                                            "理由：No such file or directory\n"));
}

TEST_F(XlsxConversion, AFailedRunStillWritesTheRowsBeforeTheFailure) {
  REQUIRE_XLSX_READER();
  // The input is 17 bytes: two whole records of 7 and a rest of 3 that cannot fill a third.
  std::string input = ebcdic("AB", 2) + zoned(1, 5) + ebcdic("CD", 2) + zoned(2, 5) + "xyz";  // a short record
  ProcessResult xlsx = convert(fixture::parameter_file({"E Z    "}), input);
  ProcessResult wj2 = convert(fixture::parameter_file({"E Z    "}), input, "out.wj2");
  EXPECT_EQ(xlsx.status, 255);
  EXPECT_EQ(xlsx.output, wj2.output);
  EXPECT_NE(cp932::to_utf8(xlsx.output).find("ファイルが固定長でありません"), std::string::npos);
  // The workbook has to be readable although the status is 255: the two records before the short
  // one give four cells, the second of them in row 2.
  XlsxContents sheet = read_back(run.dir().file("out.xlsx"));
  EXPECT_EQ(sheet.cells.size(), 4u);
  EXPECT_EQ(sheet.cells["A2"], text("CD", "left"));
}

TEST_F(XlsxConversion, TitleRowsAreBoldFrozenFilteredAndPrintedOnEveryPageAndTheTitleIsTheBaseName) {
  REQUIRE_XLSX_READER();
  std::string record = ebcdic("AB", 2) + zoned(1, 5);
  // The last three texts of each look are left empty because page, header and footer are not taken
  // from the table: the loop compares them with fixed text or with the title.
  struct {
    const char* name;
    std::string parameterFile;
    std::string input;
    std::string output;
    XlsxLook look;  // its bold cells, pane, filter, title, sheets and repeated rows
  } cases[] = {
      {"a TITLE row over data from LOCATE=B3",
       parameters(),
       full_record() + empty_record(),
       "out.xlsx",
       {{"B3", "C3"}, "A4", "B3:M5", "out", 1, "$3:$3", "", "", ""}},
      // The last of two TITLE rows carries the filter; its number heading is
      // bold too, and the widest row sets the used columns.
      {"two TITLE rows, the second wider",
       fixture::parameter_file({"E Z    ", "TITLE", "K", "", "one", "TITLE", "K  Z  K", "", "two 12 tail"}),
       record + record,
       "Report.XLSX",
       {{"A1", "A2", "B2", "C2"}, "A3", "A2:C4", "Report", 1, "$1:$2", "", "", ""}},
      {"TITLE rows without any record",
       fixture::parameter_file({"E Z    ", "LOCATE=C2", "TITLE", "K", "", "only"}),
       "",
       "empty.xlsx",
       {{"C2"}, "A3", "C2", "empty", 1, "$2:$2", "", "", ""}},
      {"no TITLE rows",
       fixture::parameter_file({"E Z    "}),
       record,
       "月報.v2.xlsx",
       {{}, "", "", "月報.v2", 1, "", "", "", ""}},
      {"a CP932 file name",
       fixture::parameter_file({"E Z    "}),
       record,
       cp932::from_utf8("売上") + ".xlsx",
       {{}, "", "", "売上", 1, "", "", "", ""}},
      {"an ampersand in the title",
       fixture::parameter_file({"E Z    "}),
       record,
       "P&L.xlsx",
       {{}, "", "", "P&L", 1, "", "", "", ""}},
  };
  for (const auto& c : cases) {
    ProcessResult result = convert(c.parameterFile, c.input, c.output);
    ASSERT_EQ(result.status, 0) << c.name << cp932::to_utf8(result.output);
    XlsxContents contents;
    XlsxLook look;
    std::string error;
    // The optional fourth argument also fetches the look of the sheet. The assertion ends the test
    // on a failed read, since the checks below would otherwise compare an unfilled look.
    ASSERT_TRUE(read_xlsx(run.dir().file(c.output), contents, error, &look)) << c.name << error;
    EXPECT_EQ(look.boldCells, c.look.boldCells) << c.name;
    // Only rows are frozen: even when the titles begin at C2 the pane splits at A3, so no column
    // stays fixed. Without titles the text is empty.
    EXPECT_EQ(look.frozenAt, c.look.frozenAt) << c.name;
    // The range runs from the last title row to the last record, B3:M5 for two records. With a
    // title but no record it is the heading cell alone, C2.
    EXPECT_EQ(look.autofilter, c.look.autofilter) << c.name;
    // Only the final extension is dropped, so "月報.v2.xlsx" gives "月報.v2".
    EXPECT_EQ(look.title, c.look.title) << c.name;
    EXPECT_EQ(look.sheets, c.look.sheets) << c.name;
    EXPECT_EQ(look.repeatedRows, c.look.repeatedRows) << c.name;
    // Landscape A4, one page wide and as many down as it takes.
    EXPECT_EQ(look.page, "landscape 9 1 0") << c.name;
    std::string title = c.look.title == "P&L" ? "P&&L" : c.look.title;  // a header doubles its ampersands
    EXPECT_EQ(look.header, title) << c.name;
    // In header and footer text an ampersand starts a code: &P is the page number and &N the
    // number of pages.
    EXPECT_EQ(look.footer, "&P / &N") << c.name;
  }
}
