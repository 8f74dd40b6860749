// The worksheet reader notices everything that is not a sound worksheet.
#include "wj2/worksheet_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/hex_bytes.h"
#include "support/worksheet_bytes.h"

namespace {

// Hands byte strings to read_records, decode_cell and describe_record and compares the texts and
// fields they give. read_records splits a whole file into records and judges its frame: BOF first,
// EOF last, nothing cut short or left over. decode_cell then judges the data of a single cell, and
// describe_record turns a record into one line.
std::vector<std::string> lines_of(const std::string& bytes) {
  std::vector<WorksheetRecord> records;
  std::string error;
  EXPECT_TRUE(read_records(bytes, records, error)) << error;
  std::vector<std::string> lines;
  for (const WorksheetRecord& record : records) lines.push_back(describe_record(record));
  return lines;
}

TEST(WorksheetReader, DescribesEveryRecordKind) {
  std::string middle = wj2_record(8, hex_bytes("1B 00 0C")) + wj2_record(0x0C, hex_bytes("82 01 00 02 00 00")) +
                       wj2_record(0x0D, hex_bytes("FF 00 00 00 00 F4 FF 00")) +
                       wj2_record(0x0E, hex_bytes("82 FF 00 FF 1F CD CC CC CC CC DC 5E 40 00")) +
                       wj2_record(0x0F, hex_bytes("FF 19 00 00 00 5E 61 62 00 00")) + wj2_record(0x42, "xyz");
  // Columns and rows are stored from zero but shown as addresses: column 1B is 27, so AB, and row
  // FF 1F is 8191, shown as 8192. The last two arguments of wj2_sheet come first in the RANGE
  // line.
  EXPECT_EQ(lines_of(wj2_sheet(5, 10, middle, 1, 2)),
            (std::vector<std::string>{"BOF 0601", "RANGE 1 2 5 10", "COLW1 AB 12", "BLANK B3 82", "INTEGER A1 ff -12",
                                      "NUMBER IV8192 82 123.45", "LABEL Z1 ff ^ab", "RECORD 0042 len 3", "EOF"}));
}

TEST(WorksheetReader, DecodesCellFields) {
  // The row bytes 02 01 differ, so a reader that swapped them would give 0x0201 and fail.
  WorksheetRecord record{0x0F, hex_bytes("FF 03 00 02 01 22 61 00 00"), 0};
  DecodedCell cell;
  std::string error;
  ASSERT_TRUE(decode_cell(record, cell, error)) << error;
  EXPECT_EQ(cell.kind, CellKind::Label);
  EXPECT_EQ(cell.column, 3);
  EXPECT_EQ(cell.row, 0x0102);
  EXPECT_EQ(cell.prefix, '"');
  EXPECT_EQ(cell.text, "a");
}

struct FaultCase {
  const char* name;
  std::string bytes;
  const char* error;
};

// With its header this record is 6 bytes long, hence the offset 6 in the messages below.
const std::string kBof = wj2_record(0, hex_bytes("01 06"));
const std::string kEof = wj2_record(1, "");

// The end is judged before the start: empty input lacks both records, yet the message names EOF.
const FaultCase kFileFaults[] = {
    {"HeaderCutShort", kBof + hex_bytes("0D 00 08"), "record at offset 6: header cut short"},
    {"DataCutShort", kBof + hex_bytes("0D 00 08 00 FF 00"), "record at offset 6 (type 13): data cut short, 2 of 8 bytes"},
    {"BytesAfterEof", kBof + kEof + "x", "1 bytes after the EOF record"},
    {"NoEof", kBof, "no EOF record at the end"},
    {"Empty", "", "no EOF record at the end"},
    {"NoBofFirst", kEof, "the first record is not BOF"},
};

TEST(WorksheetReader, RefusesFilesThatAreNotWhole) {
  for (const FaultCase& c : kFileFaults) {
    std::vector<WorksheetRecord> records;
    std::string error;
    EXPECT_FALSE(read_records(c.bytes, records, error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

// A label needs 8 bytes even when empty: 5 for format and place, the prefix and two zeros. The two
// cells beyond the sheet are one step too far, row 0x2000 = 8192 and column 0x0100 = 256.
const FaultCase kCellFaults[] = {
    {"LabelWithoutExtraByte", hex_bytes("FF 00 00 00 00 27 61 62 63 00"), "LABEL lacks its terminator and extra zero byte"},
    {"EmptyLabelWithoutExtraByte", hex_bytes("FF 00 00 00 00 27 00"), "LABEL shorter than 8 bytes"},
    {"LabelWithZeroInText", hex_bytes("FF 00 00 00 00 27 61 00 62 00 00"), "LABEL text holds a zero byte"},
    {"BlankOfFiveBytes", hex_bytes("FF 00 00 00 00"), "cell of the wrong length"},
    {"IntegerWithoutZeroByte", hex_bytes("FF 00 00 00 00 01 00 05"), "cell lacks its extra zero byte"},
    {"RowBeyondTheSheet", hex_bytes("FF 00 00 00 20 00"), "cell outside the sheet"},
    {"ColumnBeyondTheSheet", hex_bytes("FF 00 01 00 00 00"), "cell outside the sheet"},
};

TEST(WorksheetReader, RefusesMalformedCells) {
  // Record types of the faults above, matched by index: a new fault needs its type at the same
  // position.
  const uint16_t types[] = {0x0F, 0x0F, 0x0F, 0x0C, 0x0D, 0x0C, 0x0C};
  for (size_t i = 0; i < std::size(kCellFaults); ++i) {
    WorksheetRecord record{types[i], kCellFaults[i].bytes, 0};
    DecodedCell cell;
    std::string error;
    EXPECT_FALSE(decode_cell(record, cell, error)) << kCellFaults[i].name;
    EXPECT_EQ(error, kCellFaults[i].error) << kCellFaults[i].name;
    // The description carries the same reason as decode_cell, so a bad cell still gets a line.
    EXPECT_EQ(describe_record(record), std::string("BAD ") + kCellFaults[i].error);
  }
}

}  // namespace
