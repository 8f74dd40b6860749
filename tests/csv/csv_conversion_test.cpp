// Conversions to CSV end to end: the built executable writes CSV when the
// output name ends in .csv, and its bytes are the byte-order mark and then
// exactly what wj2cat lists for the same run written to a worksheet; every
// row is written, past the worksheet's limit; appending is refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/record_fixture.h"
#include "support/sheet_fixture.h"

namespace {

using fixture::ebcdic;
using fixture::padded;
using fixture::zoned;

const std::string kMark = "\xEF\xBB\xBF";

std::string wj2cat() { return std::string(HOSHIZU_BIN_DIR) + "/wj2cat"; }

// Converts into the output after writing p.par and in.dat.
ProcessResult convert(ConversionRun& run, const std::string& parameterFile, const std::string& input,
                      const std::string& output, const std::string& keys = "") {
  run.dir().write("p.par", parameterFile);
  run.dir().write("in.dat", input);
  return run.run({"p.par", "in.dat", output}, keys);
}

// Records of a K field (the bytes as they stand) and a Z field.
std::string text_records(const std::vector<std::string>& texts, long value) {
  std::string input;
  for (const std::string& text : texts) input += padded(text, 6) + zoned(value, 3);
  return input;
}

struct SameRunCase {
  const char* name;
  std::string parameterFile;
  std::string input;
  const char* shows;  // a piece the CSV must hold, so that the case tests what it names
};

}  // namespace

TEST(CsvConversion, TheCsvIsTheMarkAndThenWj2catsListingOfTheSameRun) {
  using fixture::empty_record;
  using fixture::every_type_parameters;
  using fixture::full_record;
  const std::vector<std::string> awkward = {" a,b", "\"q\" x", "l1\nl2", "c\r\nd", "  lead", "e,\"\n"};
  const SameRunCase cases[] = {
      {"every field type and format letter, a HEAD1 item, a TITLE row, LOCATE=B3", every_type_parameters(),
       full_record() + empty_record() + full_record(), "\n,品名,見出し,,,,,,,,,,\n,ｱｲｳ AB,ｱｲｳ AB,売上合計,"},
      {"ZERO=None and SPACE=None", every_type_parameters({"ZERO=None", "SPACE=None"}),
       empty_record() + full_record(), "\n,,,,,,,,,,,,\n,,ｱｲｳ AB,"},
      {"DECIMAL=None too", every_type_parameters({"ZERO=None", "SPACE=None", "DECIMAL=None"}),
       empty_record() + full_record(), ",123.45,-1234567,0.25,7,123.4,123.45,5,9\n"},
      {"labels with commas, quotes, line ends and leading blanks",
       fixture::parameter_file({"K     Z  "}), text_records(awkward, 5), "\" a,b\",5\n\"\"\"q\"\" x\",5\n\"l1\nl2\",5"},
      // No line reaches the expected last column: every line is cut back.
      {"the last column empty in every row, awkward labels before it",
       fixture::parameter_file({"K     Z  ", "ZERO=None"}), text_records(awkward, 0), "\n\"e,\"\"\n\"\n"},
      // The lines above the TITLE row were written before the wider row came.
      {"a TITLE row wider than the data, below empty rows",
       fixture::parameter_file({"E Z    ", "LOCATE=B3", "TITLE", "K  K  K", "", "onetwothree"}),
       ebcdic("AB", 2) + zoned(1, 5), ",,,\n,,,\n,one,two,three\n,AB,1,\n"},
      {"LOCATE far down and right", fixture::parameter_file({"E Z    ", "LOCATE=D40"}),
       ebcdic("AB", 2) + zoned(-12, 5), "\n,,,AB,-12\n"},
      {"no record at all", fixture::parameter_file({"E Z    "}), "", ""},
  };
  for (const SameRunCase& c : cases) {
    ConversionRun run;
    ProcessResult csv = convert(run, c.parameterFile, c.input, "out.csv");
    ProcessResult wj2 = convert(run, c.parameterFile, c.input, "out.wj2");
    ASSERT_EQ(csv.status, 0) << c.name << cp932::to_utf8(csv.output);
    EXPECT_EQ(csv.output, wj2.output) << c.name;  // the same console
    ProcessResult listed = run_process(wj2cat(), {run.dir().file("out.wj2")});
    ASSERT_EQ(listed.status, 0) << c.name;
    std::string written = run.dir().read("out.csv");
    EXPECT_EQ(written, kMark + listed.output) << c.name;
    EXPECT_NE(written.find(c.shows), std::string::npos) << c.name << "\n" << written;
  }
}

TEST(CsvConversion, EveryRowIsWrittenPastTheWorksheetLimit) {
  ConversionRun run;
  std::string input;
  for (int i = 1; i <= 20000; ++i) input += ebcdic("R" + std::to_string(i % 10), 2) + zoned(i, 5);
  ProcessResult result = convert(run, fixture::parameter_file({"E Z    "}), input, "out.csv");
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  EXPECT_EQ(result.output, cp932::from_utf8(finished_run_text(20000, 20000)));
  std::string csv = run.dir().read("out.csv");
  size_t lines = 0;
  for (char c : csv) lines += c == '\n';
  EXPECT_EQ(lines, 20000u);
  EXPECT_EQ(csv.rfind(kMark + "R1,1\nR2,2\n", 0), 0u);
  EXPECT_EQ(csv.substr(csv.size() - 18), "R9,19999\nR0,20000\n");
}

// WRITE=A is refused; the question offers no append, so the key a asks again.
TEST(CsvConversion, AppendingIsRefusedAndLeavesTheFileAsItWas) {
  const std::string old = "kept,as,it,was\n";
  const std::string prompt = "すでに[ out.csv ]があります  ( [O]..上書  [ESC]..ｷｬﾝｾﾙ ) : ";
  struct {
    const char* setting;
    const char* keys;
    std::string console;
  } cases[] = {
      {"WRITE=A", "", "エラー：ＣＳＶファイルには追記できません [ out.csv ]\n"},
      {";", "a\x1b", prompt + "a\n" + prompt + "\x1b\n\nキャンセルされました\n"},
  };
  for (const auto& c : cases) {
    ConversionRun run;
    run.dir().write("out.csv", old);
    ProcessResult result =
        convert(run, fixture::parameter_file({"E Z    ", c.setting}), ebcdic("AB", 2) + zoned(1, 5), "out.csv", c.keys);
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.output, cp932::from_utf8(banner_text() + c.console)) << cp932::to_utf8(result.output);
    EXPECT_EQ(run.dir().read("out.csv"), old);
  }
}

TEST(CsvConversion, OverwriteANewFileAndAnyCaseOfTheNameWorkAndEscCancels) {
  std::string record = ebcdic("AB", 2) + zoned(1, 5);
  struct {
    const char* setting;
    const char* keys;
    bool existing;
    const char* output;
  } cases[] = {{"WRITE=O", "", true, "out.csv"},
               {";", "o", true, "out.csv"},
               {"WRITE=A", "", false, "out.csv"},
               {";", "", false, "Out.CsV"}};
  for (const auto& c : cases) {
    ConversionRun run;
    if (c.existing) run.dir().write(c.output, "an existing file that is longer than the new one\n");
    ProcessResult result = convert(run, fixture::parameter_file({"E Z    ", c.setting}), record, c.output, c.keys);
    EXPECT_EQ(result.status, 0) << c.setting << c.keys << cp932::to_utf8(result.output);
    EXPECT_EQ(run.dir().read(c.output), kMark + "AB,1\n") << c.setting << c.keys;
  }
  ConversionRun run;
  run.dir().write("out.csv", "kept");
  ProcessResult cancelled = convert(run, fixture::parameter_file({"E Z    "}), record, "out.csv", "\x1b");
  EXPECT_EQ(cancelled.status, 255);
  EXPECT_NE(cp932::to_utf8(cancelled.output).find("\nキャンセルされました\n"), std::string::npos);
  EXPECT_EQ(run.dir().read("out.csv"), "kept");
}

TEST(CsvConversion, AFailedRunKeepsTheRowsBeforeTheFailureAsTheWorksheetDoes) {
  ConversionRun run;
  std::string input = ebcdic("AB", 2) + zoned(1, 5) + ebcdic("CD", 2) + zoned(2, 5) + "xyz";  // a short record
  ProcessResult csv = convert(run, fixture::parameter_file({"E Z    "}), input, "out.csv");
  ProcessResult wj2 = convert(run, fixture::parameter_file({"E Z    "}), input, "out.wj2");
  EXPECT_EQ(csv.status, 255);
  EXPECT_EQ(csv.output, wj2.output);
  EXPECT_NE(cp932::to_utf8(csv.output).find("ファイルが固定長でありません"), std::string::npos);
  EXPECT_EQ(run.dir().read("out.csv"), kMark + "AB,1\nCD,2\n");
}

TEST(CsvConversion, AnOutputThatCannotBeCreatedIsReportedBeforeTheRun) {
  ConversionRun run;
  ProcessResult result = convert(run, fixture::parameter_file({"E Z    "}), ebcdic("AB", 2) + zoned(1, 5), "no/out.csv");
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.output, cp932::from_utf8(banner_text() + "エラー：出力ファイルが作成できません [ no/out.csv ]\n" +
                                            "理由：No such file or directory\n"));
}

// A label that a spreadsheet would run as a formula: written as it stands,
// or, with --csv-safe, after an apostrophe. Numbers (a negative one too)
// and other labels keep their bytes either way.
TEST(CsvConversion, CsvSafeDefusesLabelsThatStartAFormula) {
  const std::vector<std::string> texts = {"=1+2", "+CMD", "-A1", "@SUM", "\tTAB", "a=b", "plain", "'q"};
  const std::string parameters = fixture::parameter_file({"K     Z  ", "L     F"});
  ConversionRun exact, safe;
  ProcessResult plain = convert(exact, parameters, text_records(texts, -7), "out.csv");
  ASSERT_EQ(plain.status, 0) << cp932::to_utf8(plain.output);
  safe.dir().write("p.par", parameters);
  safe.dir().write("in.dat", text_records(texts, -7));
  ProcessResult defused = safe.run({"--csv-safe", "p.par", "in.dat", "out.csv"});
  ASSERT_EQ(defused.status, 0) << cp932::to_utf8(defused.output);
  EXPECT_EQ(exact.dir().read("out.csv"), kMark +
                                             "=1+2,-7\n+CMD,-7\n-A1,-7\n@SUM,-7\n\tTAB,-7\n"
                                             "a=b,-7\nplain,-7\n'q,-7\n");
  EXPECT_EQ(safe.dir().read("out.csv"), kMark +
                                            "'=1+2,-7\n'+CMD,-7\n'-A1,-7\n'@SUM,-7\n'\tTAB,-7\n"
                                            "a=b,-7\nplain,-7\n'q,-7\n");
  // The worksheet of the same run is the same with the option or without.
  ConversionRun sheetExact, sheetSafe;
  ASSERT_EQ(convert(sheetExact, parameters, text_records(texts, -7), "out.wj2").status, 0);
  sheetSafe.dir().write("p.par", parameters);
  sheetSafe.dir().write("in.dat", text_records(texts, -7));
  ASSERT_EQ(sheetSafe.run({"--csv-safe", "p.par", "in.dat", "out.wj2"}).status, 0);
  EXPECT_EQ(sheetSafe.sheet(), sheetExact.sheet());
}
