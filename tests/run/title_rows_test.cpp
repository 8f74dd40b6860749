// TITLE blocks end to end: heading rows above the data, cut by each
// block's own field line.
#include "run/title_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definition/parameter_reader.h"
#include "platform/cp932.h"
#include "support/conversion_fixture.h"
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

TEST(TitleRows, AFaultyBlockIsReportedWithItsLineAfterTheWorksheetIsOpened) {
  struct Case {
    const char* fieldLine;
    const char* formatLine;
    int line;
  };
  for (const Case& c : {Case{"K   x", "C", 3}, Case{"K", ";comment", 4}}) {
    ConversionRun run;
    ProcessResult result =
        run.convert(fixture::parameter_file({"E   Z  ", "TITLE", c.fieldLine, c.formatLine, "heading"}), records());
    EXPECT_EQ(result.status, 255);
    char message[64];
    std::snprintf(message, sizeof message, "p.par(%5d):", c.line);
    EXPECT_EQ(result.output, cp932::from_utf8(banner_text() + message + "フィールドの定義に誤りがあります\n"));
    EXPECT_FALSE(run.dir().exists("out.wj2"));  // the run is given up whole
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

TEST(TitleRows, SlotZeroAndLayoutCountAreAsBeforeAndOtherSlotsUntouched) {
  TempDir dir;
  std::string path = dir.write("t.par", fixture::parameter_file({"e  z2   s", "   f", "LINE1=1", "K", "TITLE",
                                                                 "K K  S N", "R", "abcdefg 42", "TITLE", "KK",
                                                                 "", "xy"}));
  ConversionDefinition definition;
  ColumnWidths widths{};
  WorkBuffer buffer{};
  ASSERT_EQ(read_parameter_file(path.c_str(), definition, widths, buffer), 0);
  ASSERT_EQ(definition.layoutCount, 2);
  FieldLayout mainBefore = definition.layouts[0];
  FieldLayout ruleBefore = definition.layouts[1];
  RecordingSink sink;
  SheetCursor cursor{5, 0};
  definition.locateColumn = 2;
  CellOutput cells{sink, cursor, definition};
  EXPECT_EQ(write_title_rows(buffer, path.c_str(), definition, cells, cursor), 4);
  EXPECT_EQ(sink.cells, (std::vector<std::string>{"C6 label \"ab", "D6 label 'cde", "E6 integer 42", "C7 label 'x",
                                                  "D7 label 'y"}));
  EXPECT_EQ(cursor.row, 7);
  EXPECT_EQ(definition.layoutCount, 2);
  auto same = [](const FieldLayout& a, const FieldLayout& b) {
    if (a.fieldCount != b.fieldCount) return false;
    for (int i = 0; i < a.fieldCount; ++i) {
      const FieldSpec &x = a.fields[static_cast<size_t>(i)], &y = b.fields[static_cast<size_t>(i)];
      if (x.length != y.length || x.typeLetter != y.typeLetter || x.formatLetter != y.formatLetter ||
          x.decimals != y.decimals)
        return false;
    }
    return true;
  };
  EXPECT_TRUE(same(definition.layouts[0], mainBefore));
  EXPECT_EQ(definition.layouts[0].fields[1].formatLetter, 'F');
  EXPECT_TRUE(same(definition.layouts[1], ruleBefore));
}
