// wj2cat --xlsx: the exit statuses and what goes to the error stream.
#include "tools/xlsx_migration_command.h"

#include <gtest/gtest.h>

#include <string>

#include "support/process.h"
#include "support/temp_dir.h"
#include "support/worksheet_bytes.h"
#include "support/stream_bytes.h"

namespace {

// An INTEGER 1 in A1, and a FORMULA record that is no cell here.
std::string sheet_with_a_formula() {
  // The length 8 is spelled out because the data holds zero bytes; without it the string would end
  // after FF. The bytes are format FF, column 0, row 0, value 1 and a closing zero, with numbers
  // low byte first.
  std::string integer("\xFF\x00\x00\x00\x00\x01\x00\x00", 8);
  return wj2_sheet(0, 0, wj2_record(0x0D, integer) + wj2_record(0x10, std::string(20, '\0')));
}

TEST(MigrateToXlsx, WritesTheWorkbookAndNamesWhatWasLeftOut) {
  TempDir dir;
  std::string input = dir.write("in.wj2", sheet_with_a_formula());
  std::FILE* err = std::tmpfile();
  EXPECT_EQ(migrate_to_xlsx(input.c_str(), dir.file("out.xlsx").c_str(), err), 0);
  EXPECT_TRUE(dir.exists("out.xlsx"));
  // Only the FORMULA record is counted: the INTEGER is a cell, and BOF, RANGE and EOF are not
  // reported as left out.
  EXPECT_EQ(stream_bytes(err),
            "wj2cat: " + input + ": 1 records that are not cells (formulas, names, ...) were left out\n");
  std::fclose(err);
}

TEST(MigrateToXlsx, RefusesAMalformedWorksheetAndTheWorksheetItself) {
  TempDir dir;
  // BOF takes 6 bytes and RANGE 12, so the INTEGER record starts at offset 18. Its 4-byte header
  // ends at 22, and a cut at 24 leaves 2 of its 8 data bytes.
  std::string cut = dir.write("cut.wj2", sheet_with_a_formula().substr(0, 24));
  std::string whole = dir.write("in.wj2", sheet_with_a_formula());
  std::FILE* err = std::tmpfile();
  EXPECT_EQ(migrate_to_xlsx(cut.c_str(), dir.file("out.xlsx").c_str(), err), 1);
  EXPECT_FALSE(dir.exists("out.xlsx"));
  EXPECT_EQ(migrate_to_xlsx(whole.c_str(), whole.c_str(), err), 1);
  EXPECT_EQ(dir.read("in.wj2"), sheet_with_a_formula());
  EXPECT_EQ(stream_bytes(err), "wj2cat: " + cut + ": record at offset 18 (type 13): data cut short, 2 of 8 bytes\n" +
                               "wj2cat: " + whole + ": the output is the worksheet itself\n");
  std::fclose(err);
}

TEST(MigrateToXlsx, Wj2catTakesTheOptionWithTwoFiles) {
  TempDir dir;
  std::string wj2cat = std::string(HOSHIZU_BIN_DIR) + "/wj2cat";
  std::string input = dir.write("in.wj2", sheet_with_a_formula());
  EXPECT_EQ(run_process(wj2cat, {"--xlsx", input, dir.file("out.xlsx")}).status, 0);
  EXPECT_TRUE(dir.exists("out.xlsx"));
  // Status 2 stands for a wrong number of file names, here one and then three; status 1 is for a
  // run that got its two names and failed.
  EXPECT_EQ(run_process(wj2cat, {"--xlsx", input}).status, 2);
  EXPECT_EQ(run_process(wj2cat, {"--xlsx", input, dir.file("b.xlsx"), "x"}).status, 2);
  EXPECT_EQ(run_process(wj2cat, {"--xlsx", dir.file("missing.wj2"), dir.file("b.xlsx")}).status, 1);
}

}  // namespace
