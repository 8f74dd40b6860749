// --write, --recfm, --frame, --codepage and --dir: set over the parameter file's
// WRITE, RECFM, CODEPAGE and DIR (the command line wins), checked as the
// keywords are, with the option named where a line number would stand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/host_text.h"
#include "support/record_fixture.h"
#include "support/strict_worksheet.h"

namespace {

using fixture::ebcdic;
using fixture::v_records;
using fixture::zoned;

// Two records of five bytes, each a two-byte text and a three-byte number, to be read with the
// layout "E Z  "; kCells is the worksheet they give.
const std::string kRecords = ebcdic("AB", 2) + zoned(7, 3) + ebcdic("CD", 2) + zoned(-8, 3);
const std::vector<std::string> kCells = {"A1 'AB", "B1 7 #FF", "A2 'CD", "B2 -8 #FF"};

}  // namespace

TEST(SettingOverrides, TheCommandLineWinsOverTheParameterFile) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    // ";" is a comment line, so such a case leaves the keyword unset.
    const char* setting;  // the parameter file's
    std::string input;
    std::vector<std::string> cells;
  } cases[] = {
      {"--write=O asks nothing", {"--write=O"}, ";", kRecords, kCells},
      {"--write=o over WRITE=A", {"--write=o"}, "WRITE=A", kRecords, kCells},
      {"--write=A over WRITE=O",
       {"--write=A"},
       "WRITE=O",
       kRecords,
       {"A1 'AB", "B1 7 #FF", "A2 'CD", "B2 -8 #FF", "A3 'AB", "B3 7 #FF", "A4 'CD", "B4 -8 #FF"}},
      {"--recfm=V", {"--recfm=V", "--write=O"}, ";", v_records({kRecords.substr(0, 5), kRecords.substr(5)}), kCells},
      {"--recfm=F over RECFM=V", {"--recfm=F", "--write=O"}, "RECFM=V", kRecords, kCells},
  };
  for (const Case& c : cases) {
    // The first conversion leaves its two rows in out.wj2, so the write setting matters: O
    // replaces them and gives kCells again, A puts the new ones below as rows 3 and 4.
    ConversionRun run;  // an existing worksheet first
    ASSERT_EQ(run.convert(fixture::parameter_file({"E Z  "}), kRecords).status, 0);
    run.dir().write("p.par", fixture::parameter_file({"E Z  ", c.setting}));
    // Replaces the first run's input, as the --recfm=V case needs the same ten bytes cut into two
    // variable-length records.
    run.dir().write("in.dat", c.input);
    std::vector<std::string> arguments = c.options;
    for (const char* file : {"p.par", "in.dat", "out.wj2"}) arguments.push_back(file);
    ProcessResult result = run.run(arguments);
    EXPECT_EQ(result.status, 0) << c.name << ": " << cp932::to_utf8(result.output);
    // The whole console text is compared, so a question about the existing worksheet would fail
    // the case even with the right cells.
    EXPECT_EQ(cp932::to_utf8(result.output), finished_run_text(2, 2)) << c.name;
    EXPECT_EQ(sheet::cell_lines(run.sheet()), c.cells) << c.name;
  }
}

TEST(SettingOverrides, CodePageAndDirectoryOverTheParameterFile) {
  ConversionRun run;
  // Six bytes, the width of the E field: A, B, the shift-out 0E, one double-byte character and the
  // shift-in 0F. The shift codes leave no trace in the cell.
  const std::string mixed = host_text("IBM-939", "AB") + "\x0E\x45\x41\x0F";  // AB一
  // LINE1=2 sends the second six-byte record to the unprocessed-data file, and the place of that
  // file tells which directory won.
  run.dir().write("p.par", fixture::parameter_file({"E     ", "LINE1=2", "DIR=nowhere/"}));
  run.dir().write("in.dat", mixed + ebcdic("SKIP", 6));
  ASSERT_EQ(system(("mkdir " + run.dir().file("ign")).c_str()), 0);
  ProcessResult result = run.run({"--codepage=IBM-939", "--dir=ign/", "p.par", "in.dat", "out.wj2"});
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  EXPECT_EQ(sheet::cell_lines(run.sheet()), (std::vector<std::string>{"A1 'AB一"}));
  EXPECT_EQ(run.dir().read("ign/in.IGN"), ebcdic("SKIP", 6));
}

// A faulty value stops the run before the parameter file is read, with
// the keyword's message and the option in place of "FILE(LINE)".
TEST(SettingOverrides, AFaultyValueIsReportedAsTheKeywordsAreAndTouchesNothing) {
  struct Case {
    std::vector<std::string> options;
    // Every fault is reported, but not in the order typed: the last case gives --codepage first,
    // yet RECFM's message leads.
    std::string messages;
  } cases[] = {
      {{"--write=X"}, "--write=X:WRITEの値に誤りがあります  (A, O)\n"},
      {{"--write="}, "--write=:WRITEの値に誤りがあります  (A, O)\n"},
      {{"--recfm=VBS"}, "--recfm=VBS:RECFMの値に誤りがあります  (F, V, VB, L)\n"},
      {{"--frame=RDW LE HEADER"},
       "--frame=RDW LE HEADER:FRAMEの値に誤りがあります [ HEADER ]  (RDW LE, RDW DATA, HEADER n, TRAILER n, BEFORE n, "
       "AFTER n; n は 0 ～ 65535)\n"},
      {{"--codepage=IBM-9390", "--recfm=Q"},
       "--recfm=Q:RECFMの値に誤りがあります  (F, V, VB, L)\n"
       "--codepage=IBM-9390:CODEPAGEの値に誤りがあります  (IBM-930, IBM-939, IBM-1390, IBM-1399)\n"},
  };
  for (const Case& c : cases) {
    ConversionRun run;
    run.dir().write("p.par", fixture::parameter_file({"E Z  ", "WRITE=Q"}));  // faulty too, but not read
    run.dir().write("in.dat", kRecords);
    run.dir().write("out.wj2", "old");
    std::vector<std::string> arguments = c.options;
    for (const char* file : {"p.par", "in.dat", "out.wj2"}) arguments.push_back(file);
    ProcessResult result = run.run(arguments);
    EXPECT_EQ(result.status, 255) << c.messages;
    // Equality with the banner and the options' messages alone also shows that p.par was not read,
    // since its WRITE=Q would add a message.
    EXPECT_EQ(cp932::to_utf8(result.output), banner_text() + c.messages);
    EXPECT_EQ(run.dir().read("out.wj2"), "old");
  }
  // An empty --dir is refused as an unusable option, without a keyword's message. This run writes
  // no p.par or in.dat, and the option is still what gets reported.
  ConversionRun run;
  ProcessResult emptyDir = run.run({"--dir=", "p.par", "in.dat", "out.wj2"});
  EXPECT_EQ(emptyDir.status, 255);
  EXPECT_NE(cp932::to_utf8(emptyDir.output).find("エラー：オプション[ --dir= ]は使えません\n"), std::string::npos);
}
