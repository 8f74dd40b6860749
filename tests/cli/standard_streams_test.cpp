// "-" for the standard streams: CSV on standard output down a pipe with the
// console on standard error, records from standard input, wj2cat reading
// standard input, and the outputs that cannot go to a stream refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/child_process.h"
#include "support/conversion_fixture.h"
#include "support/record_fixture.h"
#include "support/temp_dir.h"

namespace {

using fixture::ebcdic;
using fixture::zoned;

const std::string kBin = HOSHIZU_BIN_DIR;
const std::string kMark = "\xEF\xBB\xBF";

// Five records in no order, and the lines of their CSV in file order.
struct Records {
  std::string bytes;
  std::string csv;
};

Records five_records() {
  Records records;
  const char* names[] = {"CHARLIE", "ALPHA", "ECHO", "BRAVO", "DELTA"};
  for (int i = 0; i < 5; ++i) {
    records.bytes += ebcdic(names[i], 8) + zoned(i * 7 - 9, 4);
    records.csv += std::string(names[i]) + "," + std::to_string(i * 7 - 9) + "\n";
  }
  return records;
}

struct Dir {
  TempDir dir;
  Records records = five_records();
  Dir() {
    dir.write("p.par", fixture::parameter_file({"E       Z   ", "L       ,", "DIR=ign/"}));
    dir.write("in.dat", records.bytes);
    shell("mkdir ign");
  }
  ChildResult shell(const std::string& command, const std::string& input = "") const {
    ChildOptions options;
    options.directory = dir.path();
    options.input = input;
    return run_child("/bin/sh", {"-c", command}, options);
  }
};

}  // namespace

TEST(StandardStreams, ACsvRunToDashGoesDownAPipeWithItsConsoleOnStandardError) {
  Dir d;
  ChildResult piped = d.shell(kBin + "/hoshizu p.par in.dat - | sort | head -n 3");
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(piped.output, "ALPHA,-2\nBRAVO,12\nCHARLIE,-9\n");
  EXPECT_EQ(cp932::to_utf8(piped.errors), finished_run_text(5, 5));

  // The lines are those of a .csv output, without its byte-order mark.
  ChildResult toFile = d.shell(kBin + "/hoshizu p.par in.dat out.csv");
  ASSERT_EQ(toFile.status, 0) << cp932::to_utf8(toFile.output);
  EXPECT_EQ(d.dir.read("out.csv"), kMark + d.records.csv);
  ChildResult direct = d.shell(kBin + "/hoshizu p.par in.dat - 2>/dev/null");
  EXPECT_EQ(direct.output, d.records.csv);
  EXPECT_FALSE(d.dir.exists("-"));
}

// Nothing is asked about "-", whatever WRITE says: no file is involved.
TEST(StandardStreams, DashIsNeverAskedAboutNorAppendedTo) {
  Dir d;
  d.dir.write("-", "a file named dash\n");
  for (const char* setting : {";", "WRITE=A", "WRITE=O"}) {
    d.dir.write("q.par", fixture::parameter_file({"E       Z   ", setting}));
    ChildResult result = d.shell(kBin + "/hoshizu q.par in.dat -", "a");
    EXPECT_EQ(result.status, 0) << setting << cp932::to_utf8(result.errors);
    EXPECT_EQ(result.output, d.records.csv) << setting;
    EXPECT_EQ(cp932::to_utf8(result.errors), finished_run_text(5, 5)) << setting;
  }
  EXPECT_EQ(d.dir.read("-"), "a file named dash\n");
}

TEST(StandardStreams, RecordsComeFromStandardInputAsFromTheirFile) {
  Dir d;
  ChildResult fromFile = d.shell(kBin + "/hoshizu p.par in.dat a.wj2");
  ChildResult fromPipe = d.shell("cat in.dat | " + kBin + "/hoshizu p.par - b.wj2");
  ChildResult redirected = d.shell(kBin + "/hoshizu p.par - c.wj2 < in.dat");
  ChildResult both = d.shell("cat in.dat | " + kBin + "/hoshizu p.par - - 2>/dev/null");
  ASSERT_EQ(fromFile.status, 0) << cp932::to_utf8(fromFile.output);
  EXPECT_EQ(fromPipe.status, 0) << cp932::to_utf8(fromPipe.output);
  EXPECT_EQ(redirected.status, 0) << cp932::to_utf8(redirected.output);
  EXPECT_EQ(d.dir.read("b.wj2"), d.dir.read("a.wj2"));
  EXPECT_EQ(d.dir.read("c.wj2"), d.dir.read("a.wj2"));
  EXPECT_EQ(both.output, d.records.csv);
  EXPECT_EQ(cp932::to_utf8(fromPipe.output), finished_run_text(5, 5));
}

// Standard input holds the records, so the question cannot read its key
// there: it reads the terminal, and without one (setsid) it is cancelled.
TEST(StandardStreams, WithRecordsOnStandardInputAQuestionDoesNotEatThem) {
  Dir d;
  d.dir.write("out.wj2", "old");
  ChildResult asked = d.shell("setsid " + kBin + "/hoshizu p.par - out.wj2 < in.dat");
  EXPECT_EQ(asked.status, 255);
  EXPECT_EQ(cp932::to_utf8(asked.output),
            banner_text() +
                "すでに[ out.wj2 ]があります  ( [O]..上書  [A]..追記  [ESC]..ｷｬﾝｾﾙ ) : \n\n"
                "キャンセルされました\n");
  EXPECT_EQ(d.dir.read("out.wj2"), "old");
  ChildResult told = d.shell("setsid " + kBin + "/hoshizu --write=O p.par - out.wj2 < in.dat");
  EXPECT_EQ(told.status, 0) << cp932::to_utf8(told.output);
  ChildResult fromFile = d.shell(kBin + "/hoshizu p.par in.dat a.wj2");
  EXPECT_EQ(d.dir.read("out.wj2"), d.dir.read("a.wj2"));
}

TEST(StandardStreams, ACsvThatCannotReachStandardOutputFailsAndKeepsNoFile) {
  Dir d;
  d.dir.write("q.par", fixture::parameter_file({"E       S   ", "LINE1=2", "DIR=ign/"}));
  ChildResult full = d.shell(kBin + "/hoshizu q.par in.dat - > /dev/full");
  EXPECT_EQ(full.status, 255);
  EXPECT_NE(cp932::to_utf8(full.errors).find("エラー：ＣＳＶを標準出力に書き込みできません\n"), std::string::npos)
      << cp932::to_utf8(full.errors);
  EXPECT_FALSE(d.dir.exists("ign/in.IGN")) << "the skipped records of a failed run are not kept";
}

// A stream cannot take its lines back: the status tells the reader.
TEST(StandardStreams, ARunThatFailsAfterItsFirstRowsHasWrittenThem) {
  Dir d;
  d.dir.write("short.dat", d.records.bytes + "xyz");
  ChildResult result = d.shell(kBin + "/hoshizu p.par short.dat -");
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.output, d.records.csv);
  EXPECT_NE(cp932::to_utf8(result.errors).find("3 バイト余ります"), std::string::npos) << cp932::to_utf8(result.errors);
}

// A reader that stops early ends the run where its write fails, long before
// the input's end: the bar has not come far.
TEST(StandardStreams, AReaderThatStopsEarlyEndsTheRun) {
  Dir d;
  d.dir.write("long.dat", std::string(2000000, '\xC1'));
  d.dir.write("a.par", fixture::parameter_file({"E "}));
  ChildResult result = d.shell(kBin + "/hoshizu a.par long.dat - | head -n 1");
  EXPECT_EQ(result.output, "AA\n");
  std::string errors = cp932::to_utf8(result.errors);
  EXPECT_NE(errors.find("エラー：ＣＳＶを標準出力に書き込みできません\n"), std::string::npos) << errors;
  EXPECT_LT(std::count(errors.begin(), errors.end(), '>'), 10) << errors;
}

TEST(StandardStreams, Wj2catReadsStandardInputAndWritesNoWorkbookThere) {
  Dir d;
  ASSERT_EQ(d.shell(kBin + "/hoshizu p.par in.dat s.wj2").status, 0);
  ChildResult named = d.shell(kBin + "/wj2cat s.wj2");
  ChildResult piped = d.shell("cat s.wj2 | " + kBin + "/wj2cat -");
  ChildResult redirected = d.shell(kBin + "/wj2cat --records - < s.wj2");
  EXPECT_EQ(named.output, d.records.csv);
  EXPECT_EQ(piped.status, 0) << piped.errors;
  EXPECT_EQ(piped.output, named.output);
  EXPECT_EQ(redirected.output, d.shell(kBin + "/wj2cat --records s.wj2").output);

  ChildResult fromPipe = d.shell("cat s.wj2 | " + kBin + "/wj2cat --xlsx - s.xlsx");
  EXPECT_EQ(fromPipe.status, 0) << fromPipe.errors;
  EXPECT_EQ(d.dir.read("s.xlsx").substr(0, 2), "PK");

  ChildResult workbook = d.shell(kBin + "/wj2cat --xlsx s.wj2 -");
  EXPECT_EQ(workbook.status, 2);
  EXPECT_EQ(workbook.output, "");
  EXPECT_EQ(workbook.errors,
            "wj2cat: an XLSX workbook cannot go to standard output (it is written in a file that can be read "
            "back): name a file\n");
  EXPECT_FALSE(d.dir.exists("-"));
}

TEST(StandardStreams, Cpy2parReadsAndWritesTheStandardStreams) {
  Dir d;
  d.dir.write("r.cpy", "       01 R.\n           05 A PIC X(3).\n");
  ChildResult named = d.shell(kBin + "/cpy2par r.cpy");
  ChildResult streams = d.shell("cat r.cpy | " + kBin + "/cpy2par - -o -");
  ASSERT_EQ(named.status, 0) << named.errors;
  EXPECT_EQ(streams.status, 0) << streams.errors;
  // The same file, but for the copybook's name in its comments.
  EXPECT_EQ(streams.output.substr(0, streams.output.find(';')), named.output.substr(0, named.output.find(';')));
  EXPECT_EQ(streams.output.size() + 4, named.output.size()) << "\"-\" for \"r.cpy\"";
  EXPECT_FALSE(d.dir.exists("-"));
}

// Standard input redirected from one of the run's outputs is refused as
// the same file named would be: the file stays as it was.
TEST(StandardStreams, AnInputRedirectedFromAnOutputIsRefused) {
  struct Case {
    const char* command;
    const char* file;
    const char* message;
  };
  for (const Case& c :
       {Case{"/hoshizu p.par - out.csv < out.csv", "out.csv", "入力ファイル名と出力ファイル名が同じです\n"},
        Case{"/hoshizu p.par - out.csv < ign/-.IGN", "ign/-.IGN",
             "未処理データファイル[ ign/-.IGN ]が入力ファイルと同じです\n"}}) {
    Dir d;
    d.dir.write(c.file, d.records.bytes);
    ChildResult result = d.shell(kBin + c.command);
    EXPECT_EQ(result.status, 255) << c.command;
    EXPECT_NE(cp932::to_utf8(result.output).find(c.message), std::string::npos) << cp932::to_utf8(result.output);
    EXPECT_EQ(d.dir.read(c.file), d.records.bytes) << c.command;
  }
}
