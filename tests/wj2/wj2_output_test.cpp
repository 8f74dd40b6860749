// The worksheet output driven through its steps as a run drives it: every
// part in file order, the extent set in the RANGE of a new and of an
// appended sheet, and what an abandoned output leaves.
#include "wj2/wj2_output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include "support/console_capture.h"
#include "support/hex_bytes.h"
#include "support/temp_dir.h"
#include "support/worksheet_bytes.h"

namespace {

const std::string kWindow1 = hex_bytes(
    "07 00 20 00 00 00 00 00 71 00 0A 00 07 00 14 00 00 00 00 00 00 00 00 00 00 00 00 00 04 00 03 00 48 00 00 00");

// INTEGER 42, format FF, at column 1 and the row given.
std::string integer_at_b(uint8_t row) { return hex_bytes("0D 00 08 00 FF 01 00") + char(row) + hex_bytes("00 2A 00 00"); }

class Wj2OutputSteps : public testing::Test {
 protected:
  // Opens with the write mode, writes the leading records with widths A=5
  // and IV=12 and one cell in column B of row; 0 when every step passed.
  int open_and_write(char writeMode, int32_t row) {
    definition->writeMode = writeMode;
    widths[0] = 5;
    widths[255] = 12;
    if (output.open(path.c_str(), definition->writeMode, existingEnd) < 0) return -1;
    if (output.write_leading_records(widths) != 0) return -1;
    return output.cells().write_integer(row, 1, 42, 0xFF);
  }

  TempDir dir;
  std::string path = dir.file("OUT.WJ2");
  std::unique_ptr<WorkBuffer> buffer = std::make_unique<WorkBuffer>();
  std::unique_ptr<ConversionDefinition> definition = std::make_unique<ConversionDefinition>();
  ColumnWidths widths{};
  SheetCursor existingEnd;
  Wj2Output output{*buffer};
  ConsoleCapture capture;
};

TEST_F(Wj2OutputSteps, NewSheetHasEveryPartInFileOrderAndItsExtent) {
  ASSERT_EQ(open_and_write('\0', 7), 0);
  ASSERT_EQ(output.write_end(), 0);
  ASSERT_EQ(output.write_extent(3, 7), 0);
  ASSERT_EQ(output.commit(), 0);
  std::string widthRecords = hex_bytes("08 00 03 00 00 00 05  08 00 03 00 FF 00 0C");
  EXPECT_EQ(dir.read("OUT.WJ2"), wj2_sheet(3, 7, kWindow1 + widthRecords + integer_at_b(7)));
  EXPECT_EQ(capture.text(), "");
}

TEST_F(Wj2OutputSteps, AppendWritesOnlyCellsAndSetsTheExistingRange) {
  dir.write("OUT.WJ2", wj2_sheet(5, 10, kWindow1, 2, 3));
  ASSERT_EQ(open_and_write('A', 11), 0);
  EXPECT_EQ(existingEnd.column, 5);
  EXPECT_EQ(existingEnd.row, 10);
  ASSERT_EQ(output.write_end(), 0);
  ASSERT_EQ(output.write_extent(7, 11), 0);
  ASSERT_EQ(output.commit(), 0);
  EXPECT_EQ(dir.read("OUT.WJ2"), wj2_sheet(7, 11, kWindow1 + integer_at_b(11), 2, 3));
}

// A run that fails after its first cells leaves no sheet, or the old one as
// it was; no file of its own stays behind.
TEST_F(Wj2OutputSteps, AbandonLeavesNothingNewAndTheOldSheetAsItWas) {
  ASSERT_EQ(open_and_write('\0', 0), 0);
  ASSERT_EQ(output.write_end(), 0);
  output.abandon();
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  for (char writeMode : {'O', 'A'}) {
    std::string old = wj2_sheet(5, 10, kWindow1, 2, 3);
    dir.write("OUT.WJ2", old);
    Wj2Output again{*buffer};
    definition->writeMode = writeMode;
    ASSERT_EQ(again.open(path.c_str(), definition->writeMode, existingEnd) < 0, false);
    ASSERT_EQ(again.cells().write_integer(11, 1, 42, 0xFF), 0);
    ASSERT_EQ(again.write_end(), 0);
    again.abandon();
    EXPECT_EQ(dir.read("OUT.WJ2"), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  }
}

// A run whose loop ends on a fault of the data ends the sheet and commits it
// without the extent: the RANGE of a new sheet stays zero.
TEST_F(Wj2OutputSteps, EndedAndCommittedWithoutTheExtentKeepsTheZeroRange) {
  ASSERT_EQ(open_and_write('\0', 0), 0);
  ASSERT_EQ(output.write_end(), 0);
  ASSERT_EQ(output.commit(), 0);
  EXPECT_EQ(worksheet_lines(path).at(1), "RANGE 0 0 0 0");
}

}  // namespace
