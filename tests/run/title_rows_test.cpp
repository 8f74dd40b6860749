// TITLE blocks end to end: heading rows above the data, cut by each
// block's own field line.
#include "run/title_rows.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "definition/parameter_reader.h"
#include "platform/cp932.h"
#include "support/child_process.h"
#include "support/conversion_fixture.h"
#include "support/fifo_writer.h"
#include "support/record_fixture.h"
#include "support/recording_sink.h"
#include "support/strict_worksheet.h"
#include "support/temp_dir.h"

namespace {

std::string records() {
  return fixture::ebcdic("R001", 4) + fixture::zoned(1, 3) + fixture::ebcdic("TR02", 4) + fixture::zoned(2, 3);
}

std::string repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

}  // namespace

TEST(TitleRows, ThreeBlocksGiveThreeRowsAboveTheDataAndTheMainLayoutComesBack) {
  ConversionRun run;
  std::string longHeading = repeated("見", 130);  // 260 bytes in one last piece
  ProcessResult result = run.convert(fixture::parameter_file({"E   Z  ", "LINE2=0 x\"E3D9\"", "E      ",
                                                              "TITLE", "E    S   E", "C", "ABCDEFGHIJKLMN",
                                                              "COL=NONE",
                                                              "title", "K  N  ", "R", "支 123",
                                                              "TITLES", "K", "", longHeading}),
                                     records());
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  EXPECT_EQ(result.output, cp932::from_utf8(finished_run_text(2, 2)));
  std::string sheet = run.sheet();
  ASSERT_TRUE(sheet::strictly_valid(sheet));
  // The S entry takes its heading bytes and no column; the last piece is
  // cut to 239 bytes without splitting a character.
  EXPECT_EQ(sheet::cell_lines(sheet), (std::vector<std::string>{
                                          "A1 ^ABCDE", "B1 'JKLMN",
                                          "A2 \"支", "B2 123 #FF",
                                          "A3 '" + repeated("見", 119),
                                          "A4 'R001", "B4 1 #FF",
                                          "A5 'TR0200B"}));
  // The widest TITLE layout has three entries, its S entry included.
  EXPECT_EQ(sheet::range_of(sheet), (std::vector<int>{0, 0, 2, 4}));
}

TEST(TitleRows, AnEmptyHeadingTakesARowWithoutCells) {
  ConversionRun run;
  ProcessResult result =
      run.convert(fixture::parameter_file({"E   Z  ", "TITLE", "K", "", "", "LOCATE=B3"}), records());
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  std::vector<std::string> cells = sheet::cell_lines(run.sheet());
  ASSERT_FALSE(cells.empty());
  EXPECT_EQ(cells.front(), "B4 'R001");
}

// A faulty block is found by the parameter file reader, among the other
// faulty lines in file order, before the input or the output is touched: an
// existing worksheet stays as it was and no question is asked.
TEST(TitleRows, AFaultyBlockIsReportedWithTheOtherFaultyLinesBeforeTheWorksheetIsTouched) {
  const std::string fieldFault = "フィールドの定義に誤りがあります\n";
  auto at = [](int line) {
    char place[32];
    std::snprintf(place, sizeof place, "p.par(%5d):", line);
    return std::string(place);
  };
  struct Case {
    std::vector<std::string> lines;
    std::string messages;  // UTF-8, between the banner and the closing line
  };
  const Case cases[] = {
      {{"E   Z  ", "TITLE", "K   x", "C", "heading"}, at(3) + fieldFault},
      {{"E   Z  ", "TITLE", "K", ";comment", "heading"}, at(4) + fieldFault},
      // The field parser's own message stands before the block's.
      {{"E   Z  ", "TITLE", "K" + std::string(239, ' '), "", "h"},
       at(3) + "フィールドが長すぎます  (Max 239 Byte)\n" + at(3) + fieldFault},
      // Both lines of a block are checked; so is every later block, and the
      // lines around them, each in its place.
      {{"E   Z  ", "bogus", "TITLE", "x", "x", "h", "PAGE=0", "TITLE", "K", "", "fine", "Title", "K", "9", "h", "more"},
       at(2) + "パラメーターの指定に誤りがあります\n" + at(4) + fieldFault + at(5) + fieldFault + at(7) +
           "PAGEの値に誤りがあります\n" + at(14) + fieldFault + at(16) + "パラメーターの指定に誤りがあります\n"},
      // A line of a block too long for the reader ends the reading there.
      {{"E   Z  ", "TITLE", "K" + std::string(8192, ' '), "", "h", "bogus"},
       at(3) + "１レコードが長すぎます  (Max 8192 Byte)\n"},
  };
  const std::string old = "old worksheet bytes";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.messages);
    ConversionRun run;
    run.dir().write("out.wj2", old);
    ProcessResult result = run.convert(fixture::parameter_file(c.lines), records());
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.output, cp932::from_utf8(banner_text() + c.messages + "\n上記の設定に誤りがあります\n"));
    EXPECT_EQ(run.sheet(), old);
  }
}

TEST(TitleRows, ATitleRowPastRow8192IsRefused) {
  ConversionRun run;
  ProcessResult result = run.convert(
      fixture::parameter_file({"E   Z  ", "LOCATE=A8192", "TITLE", "K", "", "one", "TITLE", "K", "", "two"}),
      records());
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.output, cp932::from_utf8(banner_text() + "エラー：TITLEの行が８１９２行を越えます\n"));
  EXPECT_FALSE(run.dir().exists("out.wj2"));
}

// The reader keeps the blocks beside the layouts, taking no slot; the rows
// are written from what it kept.
TEST(TitleRows, TheBlocksTakeNoLayoutSlotAndTheRowsComeFromWhatTheReaderKept) {
  TempDir dir;
  std::string path = dir.write("t.par", fixture::parameter_file({"e  z2   s", "   f", "LINE1=1", "K", "TITLE",
                                                                 "K K  S N", "R", "abcdefg 42", "TITLE", "KK",
                                                                 "", "xy"}));
  ConversionDefinition definition;
  ColumnWidths widths{};
  WorkBuffer buffer{};
  ASSERT_EQ(read_parameter_file(path.c_str(), definition, widths, buffer), 0);
  ASSERT_EQ(definition.layoutCount, 2);
  EXPECT_EQ(definition.layouts[0].fieldCount, 3);
  EXPECT_EQ(definition.layouts[0].fields[1].formatLetter, 'F');
  EXPECT_EQ(definition.layouts[1].fieldCount, 1);
  ASSERT_EQ(definition.titleBlocks.size(), 2u);
  EXPECT_EQ(definition.titleBlocks[0].heading, "abcdefg 42");
  EXPECT_EQ(definition.titleBlocks[0].fields[1].formatLetter, 'L');  // the R stands under the first field only
  std::remove(path.c_str());                                         // the run never reads the parameter file again
  RecordingSink sink;
  SheetCursor cursor{5, 0};
  CellOutput cells{sink, cursor, definition};
  RunWarnings warnings;
  EXPECT_EQ(write_title_rows(definition, 2, cells, cursor, warnings), 4);
  EXPECT_EQ(sink.cells, (std::vector<std::string>{"C6 label \"ab", "D6 label 'cde", "E6 integer 42", "C7 label 'x",
                                                  "D7 label 'y"}));
  EXPECT_EQ(cursor.row, 7);
}

// The parameter file is read once: one that is a pipe, with TITLE blocks,
// converts exactly as the same text in a file does.
TEST(TitleRows, AParameterFileThatIsAPipeIsReadOnce) {
  std::string text = fixture::parameter_file({"E   Z  ", "TITLE", "K  N", "", "ab 12", "WRITE=O"});
  ConversionRun fromFile;
  ProcessResult expected = fromFile.convert(text, records());
  ASSERT_EQ(expected.status, 0) << cp932::to_utf8(expected.output);

  TempDir dir;
  dir.write("in.dat", records());
  dir.write("out.wj2", "old");
  FifoWriter writer(dir.file("p.par"), text);
  ChildOptions options;
  options.directory = dir.path();
  options.timeoutSeconds = 10;  // a second reading of the pipe would wait for ever
  ChildResult result = run_child(HOSHIZU_EXE, {"p.par", "in.dat", "out.wj2"}, options);
  writer.finish();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, expected.output);
  EXPECT_EQ(dir.read("out.wj2"), fromFile.sheet());
}
