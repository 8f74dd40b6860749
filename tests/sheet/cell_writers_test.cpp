// The cell writers: exact record bytes at the cursor, and their messages.
#include "sheet/cell_writers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/console_capture.h"
#include "support/hex_bytes.h"
#include "support/scratch_file.h"
#include "support/temp_dir.h"
#include "support/worksheet_bytes.h"
#include "wj2/records.h"
#include "wj2/worksheet_file.h"

namespace {

// A text to be written: a label's text, or a number's text for the number
// cell to read.
FieldValue value_of(std::string& text, ValueKind kind) {
  // The value borrows the bytes of text, so the string has to stay alive and unchanged in size
  // until the cell is written.
  FieldValue value;
  value.kind = kind;
  value.text = text.data();
  value.length = static_cast<int>(text.size());
  return value;
}

int number_cell(std::string& text, uint8_t decimals, char letter, CellOutput& out) {
  FieldValue value = value_of(text, ValueKind::NumberText);
  return write_value_cell(value, letter, decimals, out);
}

// For a label the letter argument carries the alignment in place of a number format, and there are
// no decimals to pass.
int label_cell(std::string& text, char alignment, CellOutput& out) {
  FieldValue value = value_of(text, ValueKind::Text);
  return write_value_cell(value, alignment, kNoDecimals, out);
}

// A sink that refuses every cell, as a failing file does.
class RefusingSink : public CellSink {
 public:
  int write_blank(int32_t, int16_t, uint8_t) override { return -1; }
  int write_integer(int32_t, int16_t, int16_t, uint8_t) override { return -1; }
  int write_number(int32_t, int16_t, double, uint8_t) override { return -1; }
  int write_label(int32_t, int16_t, std::string_view, char) override { return -1; }
};

// Member order matters. The directory comes first so that it outlives the open file, and out comes
// last because it refers to file, cursor and definition. A test can change the cursor or the
// definition afterwards and the next cell follows it.
class CellWriters : public testing::Test {
 protected:
  // No BOF record is written here, so the tests compare nothing but the bytes of their own cells.
  CellWriters() { file.start_writing(scratch_file(dir.file("a.wj2")), kOpenNew); }

  // The bytes the writers put into the file.
  std::string written() {
    // Closing pushes buffered bytes to the disk before they are read back, so this belongs at the
    // end of a test, after its last write.
    EXPECT_TRUE(file.close());
    return dir.read("a.wj2");
  }

  int number(const char* value, uint8_t decimals, char letter) {
    std::string text = value;
    return number_cell(text, decimals, letter, out);
  }

  int label(const char* value, char alignment) {
    std::string text = value;
    return label_cell(text, alignment, out);
  }

  TempDir dir;
  WorksheetFile file;
  std::unique_ptr<ConversionDefinition> definition = std::make_unique<ConversionDefinition>();
  // Row 0x0102 and column 3 appear in a record as 03 00 02 01: column first, low byte first. The
  // differing bytes would expose a swapped order.
  SheetCursor cursor{0x0102, 3};
  CellOutput out{file, cursor, *definition};
};

// The record is type 0C 00, length 06 00, format 82, column, row and a zero byte. The length
// counts what follows it: 1 + 2 + 2 + 1 = 6.
TEST_F(CellWriters, BlankCarriesTheFormatOfASuppressedZero) {
  definition->zeroOutput = false;
  ASSERT_EQ(number("0.000000", 2, 'F'), 0);
  EXPECT_EQ(written(), hex_bytes("0C 00 06 00 82 03 00 02 01 00"));
}

TEST_F(CellWriters, IntegerIsSixteenBitsAndAZeroByte) {
  ASSERT_EQ(number("-12.000000", kNoDecimals, 'V'), 0);
  EXPECT_EQ(written(), hex_bytes("0D 00 08 00 FF 03 00 02 01 F4 FF 00"));
}

TEST_F(CellWriters, NumberIsALittleEndianDoubleAndAZeroByte) {
  ASSERT_EQ(number("123.450000", 2, 'F'), 0);
  EXPECT_EQ(written(), hex_bytes("0E 00 0E 00 82 03 00 02 01 CD CC CC CC CC DC 5E 40 00"));
}

TEST_F(CellWriters, LabelHasPrefixTextTerminatorAndExtraByte) {
  ASSERT_EQ(label("abc  ", 'R'), 0);
  ASSERT_EQ(label("", 'L'), 0);
  EXPECT_EQ(written(), hex_bytes("0F 00 0B 00 FF 03 00 02 01 22 61 62 63 00 00") +
                           hex_bytes("0F 00 08 00 FF 03 00 02 01 27 00 00"));
}

// The body is format 1, column and row 4, prefix 1, text 240 and two closing zero bytes, together
// 248 or F8. The four header bytes come on top.
TEST_F(CellWriters, LongestLabelFillsTheRecordBuffer) {
  std::string text(300, 'x');
  ASSERT_EQ(label_cell(text, 'C', out), 0);
  std::string bytes = written();
  EXPECT_EQ(bytes.size(), 4u + 248u);
  EXPECT_EQ(bytes.substr(0, 10), hex_bytes("0F 00 F8 00 FF 03 00 02 01 5E"));
  EXPECT_EQ(bytes.substr(10, 240), std::string(240, 'x'));
}

// With decimalOutput off as well, the zero in format F leaves no blank record behind. All three
// calls still return 0.
TEST_F(CellWriters, SuppressedCellsWriteNothing) {
  definition->spaceOutput = false;
  definition->zeroOutput = false;
  definition->decimalOutput = false;
  EXPECT_EQ(label(" \x81\x40 ", 'L'), 0);
  EXPECT_EQ(number("0.000000", 2, 'F'), 0);
  EXPECT_EQ(number("   ", kNoDecimals, 'V'), 0);
  EXPECT_EQ(written(), "");
}

TEST_F(CellWriters, CellsTakeTheCursorAndDoNotMoveIt) {
  cursor = {8191, 255};
  ASSERT_EQ(number("1", kNoDecimals, 'G'), 0);
  cursor = {0, 0};
  ASSERT_EQ(label("a", 'L'), 0);
  EXPECT_EQ(cursor.row, 0);
  EXPECT_EQ(cursor.column, 0);
  ASSERT_EQ(write_eof(file), 0);
  std::string bytes = written();
  // The reader gets a BOF record in front, because the fixture's file starts directly with cells.
  // Row 8191 and column 255 count from zero and come out as IV8192.
  std::string path = dir.write("b.wj2", hex_bytes("00 00 02 00 01 06") + bytes);
  EXPECT_EQ(worksheet_lines(path), (std::vector<std::string>{"BOF 0601", "INTEGER IV8192 f1 1", "LABEL A1 ff 'a", "EOF"}));
}

TEST_F(CellWriters, NumberTextOver100BytesIsRefusedWithItsPlace) {
  ConsoleCapture capture;
  cursor = {5, 3};
  std::string text = std::string(101, '1');
  EXPECT_EQ(number_cell(text, kNoDecimals, 'V', out), -1);
  // The message gives row and column as the cursor holds them, without adding one, and then the
  // refused text in full.
  EXPECT_EQ(capture.text(), "\n\nエラー：数値データが１００バイトを越えました\n        (5,3) " + text + "\n");
  EXPECT_EQ(written(), "");
}

TEST(CellWriterFailure, IsReportedWithTheDataMessage) {
  RefusingSink sink;
  SheetCursor cursor;
  auto definition = std::make_unique<ConversionDefinition>();
  CellOutput out{sink, cursor, *definition};
  for (bool isLabel : {true, false}) {
    // A new capture for each kind of cell keeps the first message out of the second comparison.
    ConsoleCapture capture;
    std::string text = "12";
    int result = isLabel ? label_cell(text, 'L', out) : number_cell(text, kNoDecimals, 'V', out);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(capture.text(), "\n\nエラー：データの書き込みができません\n");
  }
  // A cell that is not written cannot fail.
  definition->spaceOutput = false;
  std::string blank = "  ";
  EXPECT_EQ(label_cell(blank, 'L', out), 0);
}

TEST(CellWriterFailure, AFullDeviceFailsTheCellThatMeetsIt) {
  WorksheetFile file;
  file.start_writing(scratch_file("/dev/full"), kOpenNew);
  SheetCursor cursor;
  auto definition = std::make_unique<ConversionDefinition>();
  CellOutput out{file, cursor, *definition};
  ConsoleCapture capture;
  int cells = 0;
  for (; cells < 100000; ++cells) {
    // A value with a fraction gives a NUMBER record of 4 + 14 = 18 bytes; a whole number this
    // small would give a shorter INTEGER record.
    std::string text = "1.500000";
    if (number_cell(text, kNoDecimals, 'V', out) != 0) break;
  }
  // 65536 / 18 is 3640, which fills 65520 bytes. The next record does not fit in the 16 left, so
  // the buffer has to go to the device and that cell fails.
  EXPECT_EQ(cells, 64 * 1024 / 18);  // a buffer full of NUMBER records
  EXPECT_EQ(capture.text(), "\n\nエラー：データの書き込みができません\n");
  // The failure lasts: after it, the end record and the close fail too.
  EXPECT_NE(write_eof(file), 0);
  EXPECT_FALSE(file.close());
}

}  // namespace
