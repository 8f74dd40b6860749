// FRAME end to end: the same records as files from other systems frame
// them (written by record_frames/make_inputs.py with Python's struct:
// little-endian descriptors, lengths without the descriptor, a file header
// and trailer, bytes around every record) convert to the worksheet, CSV and
// workbook bytes of the plain fixed-length file, and their skipped record
// goes to the IGN as it came, the bytes around it included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/process.h"
#include "support/record_fixture.h"
#include "support/xlsx_contents.h"

namespace {

const std::string kScript = std::string(HOSHIZU_SOURCE_DIR) + "/tests/run/record_frames/make_inputs.py";

// The inputs in the run's directory; false when no python3 runs the encoder.
bool make_inputs(const ConversionRun& run) {
  return run_process("/usr/bin/env", {"python3", kScript, run.dir().file("")}).status == 0;
}

// K 4, Z 4, P 3, B 2; records of type SK skipped into the IGN.
std::string parameters(const std::vector<std::string>& settings) {
  std::vector<std::string> lines = {"K   Z   P  B ", "L   R   R  R", "LINE2=0 \"SK\"", "DIR=./", "WRITE=O"};
  lines.insert(lines.end(), settings.begin(), settings.end());
  return fixture::parameter_file(lines);
}

struct Outputs {
  std::string console, wj2, csv, ign;
  XlsxContents xlsx;  // the workbook as a reader sees it: its bytes hold the time it was written
};

// Converts NAME.dat into each output; the IGN of the last run.
Outputs convert(ConversionRun& run, const std::string& name, const std::vector<std::string>& options = {}) {
  Outputs outputs;
  for (const char* out : {"out.wj2", "out.csv", "out.xlsx"}) {
    std::vector<std::string> arguments = options;
    arguments.insert(arguments.end(), {"p.par", name + ".dat", out});
    ProcessResult result = run.run(arguments);
    EXPECT_EQ(result.status, 0) << name << " " << out << "\n" << cp932::to_utf8(result.output);
    if (outputs.console.empty()) outputs.console = cp932::to_utf8(result.output);
  }
  outputs.wj2 = run.dir().read("out.wj2");
  outputs.csv = run.dir().read("out.csv");
  std::string error;
  if (!openpyxl_python().empty()) {
    EXPECT_TRUE(read_xlsx(run.dir().file("out.xlsx"), outputs.xlsx, error)) << error;
  }
  outputs.ign = run.dir().read(name + ".IGN");
  return outputs;
}

struct Framing {
  const char* name;  // the input NAME.dat and its skipped record NAME.ign
  std::vector<std::string> settings;
};

}  // namespace

TEST(RecordFrames, EveryFramingConvertsAsThePlainFileDoes) {
  ConversionRun run;
  if (!make_inputs(run)) GTEST_SKIP() << "the inputs are made by python3, which this machine lacks";
  run.dir().write("p.par", parameters({}));
  const Outputs plain = convert(run, "plain");
  ASSERT_EQ(plain.ign.size(), 13u);
  EXPECT_TRUE(openpyxl_python().empty() || plain.xlsx.cells.size() == 20) << plain.xlsx.cells.size();
  const Framing framings[] = {
      {"v_le", {"RECFM=V", "FRAME=RDW LE"}},
      {"v_data", {"RECFM=V", "FRAME=RDW DATA"}},
      {"v_le_data", {"RECFM=V", "frame=rdw data rdw le ; from the PC"}},
      {"vb_le", {"RECFM=VB", "FRAME=RDW LE"}},
      {"vb_data", {"RECFM=VB", "FRAME=RDW DATA"}},
      {"vb_around", {"RECFM=VB", "FRAME=BEFORE 4 AFTER 2"}},
      {"f_header_trailer", {"FRAME=TRAILER 24 HEADER 80"}},
      {"f_around", {"FRAME=BEFORE 2 AFTER 2"}},
      {"v_everything", {"RECFM=V", "FRAME=HEADER 16 BEFORE 4 AFTER 1 TRAILER 8 RDW LE"}},
  };
  for (const Framing& framing : framings) {
    run.dir().write("p.par", parameters(framing.settings));
    Outputs framed = convert(run, framing.name);
    EXPECT_EQ(framed.console, plain.console) << framing.name;
    EXPECT_TRUE(framed.wj2 == plain.wj2) << framing.name;
    EXPECT_EQ(framed.csv, plain.csv) << framing.name;
    EXPECT_EQ(framed.xlsx, plain.xlsx) << framing.name;
    EXPECT_EQ(framed.ign, run.dir().read(std::string(framing.name) + ".ign")) << framing.name;
  }
}

// --frame sets FRAME over the parameter file's, as --recfm sets RECFM.
TEST(RecordFrames, TheOptionSetsTheFrameOverTheParameterFiles) {
  ConversionRun run;
  if (!make_inputs(run)) GTEST_SKIP() << "the inputs are made by python3, which this machine lacks";
  run.dir().write("p.par", parameters({}));
  const Outputs plain = convert(run, "plain");
  run.dir().write("p.par", parameters({"RECFM=V"}));
  EXPECT_EQ(convert(run, "v_le", {"--frame=RDW LE"}).csv, plain.csv);
  run.dir().write("p.par", parameters({"RECFM=V", "FRAME=RDW LE"}));
  EXPECT_EQ(convert(run, "v_data", {"--frame=rdw data"}).csv, plain.csv);
  run.dir().write("p.par", parameters({"FRAME=HEADER 7"}));
  EXPECT_EQ(convert(run, "plain", {"--frame=HEADER 0"}).csv, plain.csv);
}

// --show reads the frame as a conversion does: the records of the framed
// files are those of the plain V and F files.
TEST(RecordFrames, ShowReadsTheFrame) {
  ConversionRun run;
  if (!make_inputs(run)) GTEST_SKIP() << "the inputs are made by python3, which this machine lacks";
  auto show = [&](const std::string& input, const std::vector<std::string>& settings) {
    run.dir().write("p.par", parameters(settings));
    run.dir().write("in.dat", run.dir().read(input));  // one name: the show names the IGN after it
    ProcessResult result = run.run({"--show", "p.par", "in.dat", "1", "6"});
    EXPECT_EQ(result.status, 0) << input << "\n" << cp932::to_utf8(result.output);
    return cp932::to_utf8(result.output);
  };
  EXPECT_EQ(show("v_everything.dat", {"RECFM=V", "FRAME=RDW LE HEADER 16 TRAILER 8 BEFORE 4 AFTER 1"}),
            show("v.dat", {"RECFM=V"}));
  EXPECT_EQ(show("f_around.dat", {"FRAME=BEFORE 2 AFTER 2"}), show("plain.dat", {}));
}

// A faulty FRAME line stops the run before the input is read, naming the
// line and the word; the old worksheet stays.
TEST(RecordFrames, AFaultyFrameLineIsRefusedWithItsLine) {
  ConversionRun run;
  run.dir().write("out.wj2", "old sheet");
  ProcessResult result = run.convert(parameters({"RECFM=V", "FRAME=RDW LE BEFORE 4 AFTER"}), "");
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(cp932::to_utf8(result.output),
            banner_text() +
                "p.par(    7):FRAMEの値に誤りがあります [ AFTER ]  (RDW LE, RDW DATA, HEADER n, TRAILER n, BEFORE n, "
                "AFTER n; n は 0 ～ 65535)\n\n上記の設定に誤りがあります\n");
  EXPECT_EQ(run.sheet(), "old sheet");
}

struct BadFrame {
  std::vector<std::string> settings;
  std::string input;
  std::string fault;  // the line that tells the fault, after the marks
};

// A file that is not as its frame says gives the run up at the fault and
// leaves the old worksheet.
TEST(RecordFrames, AFileShorterOrOtherThanItsFrameIsAFault) {
  const std::string record = fixture::v_records({"AB12"});  // 8 bytes, big-endian
  const std::string cut = "入力データのレコードの区切りが正しくありません：";
  const BadFrame cases[] = {
      {{"RECFM=V", "FRAME=HEADER 10"},
       "HEAD01",
       cut + "ファイルが FRAME の HEADER より短いです（レコード 1、オフセット 6）"},
      {{"RECFM=VB", "FRAME=TRAILER 8"},
       "TRAIL",
       cut + "ファイルの残りが FRAME の TRAILER より短いです（レコード 1、オフセット 0）"},
      {{"RECFM=V", "FRAME=RDW LE"},
       record,
       cut + "レコード記述子の長さがファイルの残りを越えます（レコード 1、オフセット 0）"},
      {{"RECFM=V", "FRAME=BEFORE 2"},
       "xx" + record + "x",
       cut + "レコード記述子がファイルの終わりで切れています（レコード 2、オフセット 10）"},
      {{"RECFM=VB", "FRAME=RDW DATA"},
       std::string("\0\x08\0\0", 4) + record,
       cut + "ブロックの長さがレコードと合いません（レコード 1、オフセット 4）"},
      {{"RECFM=L", "FRAME=AFTER 2"},
       "AB12\nx",
       cut + "行の後のバイトがファイルの終わりで切れています（レコード 1、オフセット 0）"},
      {{"FRAME=HEADER 4 TRAILER 4"},
       "1234567",
       "入力ファイルの大きさ 7 バイトは FRAME の HEADER と TRAILER の 8 バイトより小さいです"},
      {{"FRAME=HEADER 4 AFTER 1"},
       "HEADAB12 AB12 AB",
       "入力ファイルの HEADER と TRAILER の間の 12 バイトは、前後のバイトを含むレコード長 5 バイトの倍数でなく、2 "
       "バイト余ります"},
  };
  for (const BadFrame& c : cases) {
    ConversionRun run;
    run.dir().write("out.wj2", "old sheet");
    std::vector<std::string> lines = {"K   ", "WRITE=O"};
    lines.insert(lines.end(), c.settings.begin(), c.settings.end());
    ProcessResult result = run.convert(fixture::parameter_file(lines), c.input);
    EXPECT_EQ(result.status, 255) << c.fault;
    EXPECT_NE(cp932::to_utf8(result.output).find("\n" + c.fault + "\n"), std::string::npos)
        << cp932::to_utf8(result.output);
    EXPECT_EQ(run.sheet(), "old sheet") << c.fault;
  }
}

// Lines with bytes before and after each: the line ends at its LF, and a
// CR before it belongs to the line end, as without a frame.
TEST(RecordFrames, LinesTakeTheBytesAroundThem) {
  ConversionRun run;
  run.dir().write("p.par", fixture::parameter_file({"K   K ", "RECFM=L", "FRAME=BEFORE 2 AFTER 1 HEADER 3"}));
  run.dir().write("in.dat", "H\n\n01AB12\n#02CD3\r\n#03\n#04EF56XY");
  ProcessResult result = run.run({"p.par", "in.dat", "out.csv"});
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  EXPECT_EQ(run.dir().read("out.csv"),
            "\xEF\xBB\xBF"
            "AB12,\nCD3,\n,\nEF56,XY\n");
}
