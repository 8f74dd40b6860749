// NATIONAL text end to end: a copybook's PIC N USAGE NATIONAL becomes a W
// field in cpy2par's parameter file, and records whose UTF-16 text iconv
// made convert with it: Shift-JIS in the worksheet (the geta mark, counted,
// where CP932 has no character), the exact Unicode text in XLSX and CSV.
#include <gtest/gtest.h>

#include <string>

#include "copybook_support.h"
#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/process.h"
#include "support/record_fixture.h"
#include "support/temp_dir.h"
#include "support/xlsx_contents.h"

namespace {

const std::string kBin = HOSHIZU_BIN_DIR;

ProcessResult shell(const TempDir& dir, const std::string& command) {
  return run_process("/bin/sh", {"-c", "cd '" + dir.path() + "' && " + command});
}

// Names of four characters in UTF-16BE as iconv writes them, blank-padded,
// each with a code in EBCDIC: 𠮷 (a plane-2 kanji), 〜 (U+301C) and ¥ have
// no CP932 form.
const char* const kNames[] = {"山田太郎", "𠮷野家", "髙橋〜¥", "ﾔﾏﾀﾞ"};

struct Converted {
  TempDir dir;
  ProcessResult cpy2par, wj2, csv, xlsx, listing;

  Converted() {
    dir.write("name.cpy",
              copybook::fixed({"01 NAME-REC.", "   05 CODE PIC X(2).", "   05 NAME PIC N(4) USAGE NATIONAL."}));
    std::string records;
    for (int i = 0; i < 4; ++i) {
      dir.write("name.txt", kNames[i]);
      ProcessResult utf16 = shell(dir, "iconv -f UTF-8 -t UTF-16BE name.txt");
      EXPECT_EQ(utf16.status, 0);
      std::string name = utf16.output;
      while (name.size() < 8) name += std::string("\x00\x20", 2);
      records += fixture::ebcdic("R" + std::to_string(i + 1), 2) + name;
    }
    dir.write("names.dat", records);
    cpy2par = shell(dir, kBin + "/cpy2par name.cpy -o name.par");
    wj2 = shell(dir, kBin + "/hoshizu name.par names.dat out.wj2");
    csv = shell(dir, kBin + "/hoshizu name.par names.dat out.csv");
    xlsx = shell(dir, kBin + "/hoshizu name.par names.dat out.xlsx");
    listing = shell(dir, kBin + "/wj2cat out.wj2");
  }
};

const std::string kWarning = "警告：変換できない漢字コードを〓にしたセルが 2 件あります（最初のセル：B3）\n";

}  // namespace

TEST(NationalEndToEnd, Cpy2parGivesTheWLetterAndEveryOutputItsText) {
  Converted run;
  ASSERT_EQ(run.cpy2par.status, 0);
  EXPECT_EQ(run.dir.read("name.par").substr(0, 15), "E W       \nL L\n");
  for (const ProcessResult* result : {&run.wj2, &run.csv, &run.xlsx}) {
    EXPECT_EQ(result->status, 0) << cp932::to_utf8(result->output);
    EXPECT_EQ(cp932::to_utf8(result->output), finished_run_text(4, 4) + kWarning);
  }
  // The TITLE row, then the records: the worksheet holds Shift-JIS.
  EXPECT_EQ(run.listing.output,
            "CODE,NAME\n"
            "R1,山田太郎\n"
            "R2,〓野家\n"
            "R3,髙橋〓〓\n"
            "R4,ﾔﾏﾀﾞ\n");
  EXPECT_EQ(run.dir.read("out.csv"),
            "\xEF\xBB\xBF"
            "CODE,NAME\n"
            "R1,山田太郎\n"
            "R2,𠮷野家\n"
            "R3,髙橋〜¥\n"
            "R4,ﾔﾏﾀﾞ\n");
}

// A HEAD1 item of type W repeats its exact text too.
TEST(NationalEndToEnd, AHeaderItemKeepsItsExactText) {
  Converted run;
  run.dir.write("head.par", fixture::parameter_file({"E W       ", "HEAD1=2 2 8 W"}));
  ProcessResult wj2 = shell(run.dir, kBin + "/hoshizu head.par names.dat head.wj2");
  ProcessResult csv = shell(run.dir, kBin + "/hoshizu head.par names.dat head.csv");
  ASSERT_EQ(csv.status, 0) << cp932::to_utf8(csv.output);
  EXPECT_EQ(cp932::to_utf8(csv.output), cp932::to_utf8(wj2.output));
  EXPECT_EQ(run.dir.read("head.csv"),
            "\xEF\xBB\xBF"
            ",R1,山田太郎\n"
            "𠮷野家,R2,𠮷野家\n"
            "𠮷野家,R3,髙橋〜¥\n"
            "𠮷野家,R4,ﾔﾏﾀﾞ\n");
  EXPECT_EQ(shell(run.dir, kBin + "/wj2cat head.wj2").output,
            ",R1,山田太郎\n"
            "〓野家,R2,〓野家\n"
            "〓野家,R3,髙橋〓〓\n"
            "〓野家,R4,ﾔﾏﾀﾞ\n");
}

TEST(NationalEndToEnd, AWorkbookHoldsTheExactCharacters) {
  REQUIRE_XLSX_READER();
  Converted run;
  XlsxContents contents;
  std::string error;
  ASSERT_TRUE(read_xlsx(run.dir.file("out.xlsx"), contents, error)) << error;
  EXPECT_EQ(contents.cells["B2"].text, "山田太郎");
  EXPECT_EQ(contents.cells["B3"].text, "𠮷野家");
  EXPECT_EQ(contents.cells["B4"].text, "髙橋〜¥");
  EXPECT_EQ(contents.cells["B5"].text, "ﾔﾏﾀﾞ");
  EXPECT_EQ(contents.cells["B3"].alignment, contents.cells["B2"].alignment);
}
