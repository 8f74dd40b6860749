// The final rewrite of the RANGE record, after a new sheet and an append.
#include "wj2/range_rewrite.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/console_capture.h"
#include "support/temp_dir.h"
#include "support/worksheet_bytes.h"
#include "wj2/output_open.h"
#include "wj2/records.h"

namespace {

// Checks that rewrite_range changes the end column and end row of a finished worksheet in place
// and leaves every other byte alone. A test writes a sheet, or builds one by appending, then calls
// rewrite, which opens the file for reading and writing, patches it and closes it. The append has
// to be committed first, since only then does path hold the new cells. A refused file must come
// back byte for byte as it was.
class RewriteRange : public testing::Test {
 protected:
  // The rewrite of the worksheet at path, opened and closed around it.
  int rewrite(int16_t endColumn, int32_t endRow) {
    BinaryFile file = BinaryFile::open_read_write(path);
    // The separate -2 keeps a file that cannot be opened from passing as a refusal, which the
    // tests expect as exactly -1.
    if (!file.is_open()) return -2;
    if (rewrite_range(file, path.c_str(), *buffer, endColumn, endRow) != 0) return -1;
    // A failed close counts as a failed rewrite, because buffered bytes may reach the file only
    // then.
    return file.close() ? 0 : -1;
  }

  TempDir dir;
  std::string path = dir.file("OUT.WJ2");
  std::unique_ptr<WorkBuffer> buffer = std::make_unique<WorkBuffer>();
  ConsoleCapture capture;
};

TEST_F(RewriteRange, NewSheetGetsItsEndAndKeepsEverythingElse) {
  std::string cell = wj2_record(0x0C, std::string("\xFF\x03\x00\x07\x00\x00", 6));
  dir.write("OUT.WJ2", wj2_sheet(0, 0, cell));
  ASSERT_EQ(rewrite(3, 7), 0);
  EXPECT_EQ(dir.read("OUT.WJ2"), wj2_sheet(3, 7, cell));
  EXPECT_EQ(capture.text(), "");
}

TEST_F(RewriteRange, NoRowsWrittenGivesEndRowMinusOne) {
  dir.write("OUT.WJ2", wj2_sheet(0, 0));
  // End row -1 means that no row was written. It is stored in 16 bits as 0xFFFF, the value an
  // append later reads back as -1.
  ASSERT_EQ(rewrite(0, -1), 0);
  EXPECT_EQ(dir.read("OUT.WJ2"), wj2_sheet(0, 0xFFFF));
}

TEST_F(RewriteRange, AfterAnAppendTheStartFieldsStay) {
  dir.write("OUT.WJ2", wj2_sheet(5, 10, "", 2, 3));
  auto definition = std::make_unique<ConversionDefinition>();
  definition->writeMode = 'A';
  SheetCursor cursor;
  {
    // The inner block ends the life of the output before rewrite opens the same path again.
    WorksheetFile file;
    ASSERT_EQ(open_output(path.c_str(), *buffer, definition->writeMode, cursor, file), kOpenAppend);
    // The cursor comes back at the old end, row 10, so the first free row is 11. After one row it
    // stands at 12, one past the last row written, which is why the rewrite gets cursor.row - 1 =
    // 11.
    cursor = {cursor.row + 1, 0};
    ASSERT_EQ(file.write_integer(cursor.row, 0, 42, 0xFF), 0);
    ++cursor.row;
    ASSERT_EQ(write_eof(file), 0);
    ASSERT_TRUE(file.commit());
  }
  ASSERT_EQ(rewrite(7, cursor.row - 1), 0);
  EXPECT_EQ(worksheet_lines(path), (std::vector<std::string>{"BOF 0601", "RANGE 2 3 7 11", "INTEGER A12 ff 42", "EOF"}));
}

struct RefusalCase {
  const char* name;
  std::string bytes;
  const char* message;
};

// A RANGE of 6 bytes reaches the end column but not the end row, so there is nowhere to store the
// second value.
const RefusalCase kRefusals[] = {
    {"NoRange", wj2_record(0, std::string("\x01\x06", 2)) + wj2_record(1, ""),
     "エラー：ＲＡＮＧＥレコードがありません\n"},
    // Appending accepts this record; the rewrite has one byte less room.
    {"RecordOf8193Bytes",
     wj2_record(0x42, std::string(8193, 'x')) + wj2_record(6, wj2_range_data(0, 0, 1, 1)) + wj2_record(1, ""),
     "エラー：おそらく１－２－３ファイルでありません\n"
     "    Record Type = 66   :   Buffer size = 8192   :   Record Length = 8193\n"},
    {"RangeWithoutEndFields", wj2_record(6, std::string(6, '\0')) + wj2_record(1, ""),
     "エラー：おそらく１－２－３ファイルでありません\n"
     "    Record Type = 6   :   Buffer size = 8192   :   Record Length = 6\n"},
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RewriteRefusal : public RewriteRange, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RewriteRefusal, LeavesTheFileAsItWas) {
  dir.write("OUT.WJ2", GetParam().bytes);
  EXPECT_EQ(rewrite(3, 7), -1);
  EXPECT_EQ(capture.text(), GetParam().message);
  // The file was open for writing, so equal bytes show that the refusal came before anything was
  // changed.
  EXPECT_EQ(dir.read("OUT.WJ2"), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Files, RewriteRefusal, testing::ValuesIn(kRefusals),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
