// The workbook as the spreadsheet readers print it: the bundled example
// converted to XLSX and printed to PDF by Gnumeric and by LibreOffice (each
// skipped where it is not installed), whose text must hold every cell whole,
// no cell drawn over its neighbour, and, where the reader takes print titles
// from a workbook, the heading row at the top of every page.
#include <gtest/gtest.h>

#include <string>

#include "support/process.h"
#include "support/temp_dir.h"

namespace {

const std::string kExamples = HOSHIZU_SOURCE_DIR "/examples";
const std::string kChecker = HOSHIZU_SOURCE_DIR "/tests/xlsx/printed_cells.py";

ProcessResult shell(const std::string& command) { return run_process("/bin/sh", {"-c", command + " 2>&1"}); }

bool installed(const std::string& command) { return shell("command -v " + command).status == 0; }

// The example converted to sales.xlsx and sales.csv in dir.
void convert_example(const TempDir& dir) {
  for (const char* output : {"sales.xlsx", "sales.csv"}) {
    ProcessResult run = run_hoshizu({kExamples + "/sales.par", kExamples + "/sales.dat", output}, "", dir.path());
    ASSERT_EQ(run.status, 0) << output;
  }
}

// What printed_cells.py finds wrong in the PDF (empty: nothing).
std::string faults_of(const TempDir& dir, const std::string& pdf, const std::string& heading = "") {
  ProcessResult check =
      shell("python3 " + kChecker + " '" + dir.file(pdf) + "' '" + dir.file("sales.csv") + "' " + heading);
  return check.status == 0 ? "" : check.output + " (status " + std::to_string(check.status) + ")";
}

// Every font of the workbook, bold or not, is the Japanese gothic: a reader
// without it substitutes a Japanese font, which keeps half-width voiced
// marks on their letters.
TEST(PrintedWorkbook, EveryCellIsInTheJapaneseGothic) {
  TempDir dir;
  convert_example(dir);
  ProcessResult fonts = shell(
      "python3 -c \"import re, sys, zipfile; "
      "print(re.findall(r'<name val=\\\"([^\\\"]*)\\\"/>', "
      "zipfile.ZipFile(sys.argv[1]).read('xl/styles.xml').decode()))\" '" +
      dir.file("sales.xlsx") + "'");
  EXPECT_EQ(fonts.output, "['ＭＳ Ｐゴシック', 'ＭＳ Ｐゴシック']\n");
}

// Gnumeric takes no print titles from a workbook (1.12 reads the defined
// name but repeats no rows): its pages are checked for whole cells only.
TEST(PrintedWorkbook, GnumericPrintsEveryCellWhole) {
  if (!installed("ssconvert") || !installed("pdftotext"))
    GTEST_SKIP() << "Gnumeric's ssconvert or pdftotext is not installed (scripts/install-deps test)";
  TempDir dir;
  convert_example(dir);
  ProcessResult print = shell("cd '" + dir.path() + "' && ssconvert sales.xlsx gnumeric.pdf");
  ASSERT_EQ(print.status, 0) << print.output;
  EXPECT_EQ(faults_of(dir, "gnumeric.pdf"), "");
}

TEST(PrintedWorkbook, LibreOfficePrintsEveryCellWholeUnderTheHeadingOnEveryPage) {
  if (!installed("soffice") || !installed("pdftotext"))
    GTEST_SKIP() << "LibreOffice's soffice or pdftotext is not installed (scripts/install-deps test)";
  TempDir dir;
  convert_example(dir);
  // A profile of its own: no other soffice can hold it.
  ProcessResult print = shell("cd '" + dir.path() + "' && soffice -env:UserInstallation=file://" + dir.file("profile") +
                              " --headless --convert-to pdf sales.xlsx");
  ASSERT_EQ(print.status, 0) << print.output;
  EXPECT_EQ(faults_of(dir, "sales.pdf", "支店"), "");
}

}  // namespace
