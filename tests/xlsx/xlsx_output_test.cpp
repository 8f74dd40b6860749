// The workbook output driven through its steps as a run drives it, and
// what an abandoned workbook leaves.
#include "xlsx/xlsx_output.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <memory>
#include <set>
#include <string>

#include "support/console_capture.h"
#include "support/temp_dir.h"
#include "support/xlsx_contents.h"

namespace {

std::set<std::string> names_in(const std::string& directory) {
  std::set<std::string> names;
  DIR* dir = ::opendir(directory.c_str());
  if (!dir) return names;
  while (dirent* entry = ::readdir(dir))
    if (entry->d_name[0] != '.') names.insert(entry->d_name);
  ::closedir(dir);
  return names;
}

class XlsxOutputSteps : public testing::Test {
 protected:
  TempDir dir;
  std::string path = dir.file("out.xlsx");
  std::unique_ptr<ConversionDefinition> definition = std::make_unique<ConversionDefinition>();
  ColumnWidths widths{};
  SheetCursor existingEnd;
  XlsxOutput output;
  ConsoleCapture capture;
};

TEST_F(XlsxOutputSteps, EveryStepGivesTheWorkbook) {
  REQUIRE_XLSX_READER();
  widths[1] = 12;
  ASSERT_EQ(output.open(path.c_str(), definition->writeMode, existingEnd), kOpenNew);
  ASSERT_EQ(output.write_leading_records(widths), 0);
  ASSERT_EQ(output.cells().write_integer(2, 1, 42, 0xFF), 0);
  ASSERT_EQ(output.write_end(), 0);
  EXPECT_EQ(output.write_extent(1, 2), 0);
  EXPECT_EQ(output.commit(), 0);
  XlsxContents contents;
  std::string error;
  ASSERT_TRUE(read_xlsx(path, contents, error)) << error;
  ASSERT_EQ(contents.cells.size(), 1u);
  EXPECT_EQ(contents.cells["B3"].number, 42.0);
  EXPECT_GE(contents.widths[1], 12);  // the width the leading step gave, as the reader shows it
  EXPECT_LT(contents.widths[1], 13);
  EXPECT_EQ(capture.text(), "");
}

// The old file is never opened for writing; the cells never reach it, and
// no file of the workbook's own stays behind.
TEST_F(XlsxOutputSteps, AbandonedWorkbookLeavesTheOldFileAsItWas) {
  dir.write("out.xlsx", "old bytes");
  definition->writeMode = 'O';
  ASSERT_EQ(output.open(path.c_str(), definition->writeMode, existingEnd), kOpenNew);
  ASSERT_EQ(output.write_leading_records(widths), 0);
  ASSERT_EQ(output.cells().write_integer(0, 0, 1, 0xFF), 0);
  output.abandon();
  EXPECT_EQ(dir.read("out.xlsx"), "old bytes");
  EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"out.xlsx"}));
}

}  // namespace
