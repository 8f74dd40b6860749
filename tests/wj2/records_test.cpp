// The non-cell records, byte for byte, and the smallest worksheet.
#include "wj2/records.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/hex_bytes.h"
#include "support/scratch_file.h"
#include "support/temp_dir.h"
#include "support/worksheet_bytes.h"

namespace {

// Compares the records that are not cells with their exact bytes and puts them together into the
// smallest worksheet. Each writer appends to a WorksheetFile that start_writing has set on a
// scratch file, and the bytes are read back only after close, since records may still be buffered
// until then. The remaining tests cover a column outside the sheet and a device that takes no
// data.
struct RecordCase {
  const char* name;
  std::function<int(WorksheetFile&)> write;
  const char* bytes;
};

// Each record starts with its type and data length, two bytes each, low byte first. COLW1 has 3
// data bytes, a 16-bit column and an 8-bit width: column 255 with width 240 gives FF 00 F0.
const RecordCase kRecordCases[] = {
    {"BOF", write_bof, "00 00 02 00 01 06"},
    {"RANGE", write_range, "06 00 08 00 00 00 00 00 00 00 00 00"},
    {"WINDOW1", write_window1,
     "07 00 20 00 00 00 00 00 71 00 0A 00 07 00 14 00 00 00 00 00 00 00 00 00 00 00 00 00 04 00 03 00 48 00 00 00"},
    {"COLW1 A", [](WorksheetFile& file) { return write_colw(file, 0, 10); }, "08 00 03 00 00 00 0A"},
    {"COLW1 IV", [](WorksheetFile& file) { return write_colw(file, 255, 240); }, "08 00 03 00 FF 00 F0"},
    {"EOF", write_eof, "01 00 00 00"},
};

void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class RecordBytes : public testing::TestWithParam<RecordCase> {};

TEST_P(RecordBytes, AreExact) {
  TempDir dir;
  {
    WorksheetFile file;
    file.start_writing(scratch_file(dir.file("a.wj2")), kOpenNew);
    ASSERT_EQ(GetParam().write(file), 0);
    ASSERT_TRUE(file.close());
  }
  EXPECT_EQ(dir.read("a.wj2"), hex_bytes(GetParam().bytes));
}

INSTANTIATE_TEST_SUITE_P(Records, RecordBytes, testing::ValuesIn(kRecordCases),
                         [](const auto& testInfo) {
                           std::string name = testInfo.param.name;
                           // GoogleTest does not accept spaces in the name of a case, so "COLW1
                           // IV" becomes COLW1_IV.
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

TEST(Records, NewWorksheetWithoutWidthsOrCellsIs58Bytes) {
  TempDir dir;
  WorksheetFile file;
  file.start_writing(scratch_file(dir.file("a.wj2")), kOpenNew);
  ASSERT_EQ(write_bof(file), 0);
  ASSERT_EQ(write_range(file), 0);
  ASSERT_EQ(write_window1(file), 0);
  ASSERT_EQ(write_eof(file), 0);
  ASSERT_TRUE(file.close());
  // The sum of the four records with their headers: BOF 6, RANGE 12, WINDOW1 36 and EOF 4.
  EXPECT_EQ(dir.read("a.wj2").size(), 58u);
  EXPECT_EQ(worksheet_lines(dir.file("a.wj2")),
            (std::vector<std::string>{"BOF 0601", "RANGE 0 0 0 0",
                                      "WINDOW1 00 00 00 00 71 00 0a 00 07 00 14 00 00 00 00 00 00 00 00 00 00 00 "
                                      "00 00 04 00 03 00 48 00 00 00",
                                      "EOF"}));
}

TEST(Records, ColumnWidthOutsideTheSheetIsRefused) {
  TempDir dir;
  WorksheetFile file;
  file.start_writing(scratch_file(dir.file("a.wj2")), kOpenNew);
  // Valid columns run from 0 to 255, A to IV, so these are the nearest values outside on both
  // sides.
  EXPECT_NE(write_colw(file, 256, 10), 0);
  EXPECT_NE(write_colw(file, -1, 10), 0);
  ASSERT_TRUE(file.close());
  // A refused width must not leave even a record header, which would put every later record out of
  // step.
  EXPECT_EQ(dir.read("a.wj2"), "");
}

TEST(Records, EofWritesOutWhatIsBufferedAndReportsAFullDevice) {
  WorksheetFile file;
  file.start_writing(scratch_file("/dev/full"), kOpenNew);
  ASSERT_TRUE(file.handle().is_open());
  // The first records only fill the buffer; the last one must find the failure.
  EXPECT_EQ(write_bof(file), 0);
  EXPECT_NE(write_eof(file), 0);
  // The close still reports failure after write_eof has done so, so a caller that checks only the
  // close learns of it too.
  EXPECT_FALSE(file.close());
}

}  // namespace
