// Record framing and the output buffer: order, size limits, failures.
#include "wj2/worksheet_file.h"

#include <gtest/gtest.h>

#include "support/hex_bytes.h"
#include "support/scratch_file.h"
#include "support/temp_dir.h"
#include "support/worksheet_bytes.h"

namespace {

// Sends records and cells through a WorksheetFile and compares the bytes that reach the disk with
// hand-built ones. A test calls start_writing first, then the write methods, and reads the file
// after close or after the object is gone, because records wait in a buffer until then. Accepted
// writes return 0 and refused ones -1.
constexpr uint16_t kSomeType = 0x0042;

TEST(WorksheetFile, FramesTypeLengthAndDataOfUpTo248Bytes) {
  TempDir dir;
  std::string longest(248, 'x');
  {
    WorksheetFile file;
    file.start_writing(scratch_file(dir.file("a.wj2")), kOpenNew);
    const unsigned char data[] = {0xAB, 0xCD, 0xEF};
    EXPECT_EQ(file.write_record(kSomeType, data, sizeof data), 0);
    EXPECT_EQ(file.write_record(kSomeType, reinterpret_cast<const unsigned char*>(longest.data()), 248), 0);
    // One byte over the limit: the record is refused whole, so the comparison below finds neither
    // its header nor its data, and close still succeeds.
    EXPECT_EQ(file.write_record(kSomeType, reinterpret_cast<const unsigned char*>(longest.data()), 249), -1);
    EXPECT_TRUE(file.close());
  }
  EXPECT_EQ(dir.read("a.wj2"), hex_bytes("42 00 03 00 AB CD EF") + hex_bytes("42 00 F8 00") + longest);
}

TEST(WorksheetFile, ManyRecordsReachTheFileWholeAndInOrder) {
  TempDir dir;
  std::string expected;
  {
    WorksheetFile file;
    file.start_writing(scratch_file(dir.file("a.wj2")), kOpenNew);
    // Each record takes 4 + 8 = 12 bytes, 360000 in all. The 64 KiB buffer is no multiple of 12,
    // so a record also meets its edge.
    for (int i = 0; i < 30000; ++i) {  // several buffers full
      auto row = static_cast<int32_t>(i % 8192);
      ASSERT_EQ(file.write_integer(row, static_cast<int16_t>(i % 256), static_cast<int16_t>(i), 0xFF), 0);
      expected += wj2_record(0x0D, std::string{'\xFF', static_cast<char>(i % 256), '\0', static_cast<char>(row & 0xFF),
                                               static_cast<char>(row >> 8), static_cast<char>(i & 0xFF),
                                               static_cast<char>(i >> 8 & 0xFF), '\0'});
    }
    EXPECT_TRUE(file.close());
  }
  EXPECT_EQ(dir.read("a.wj2"), expected);
}

TEST(WorksheetFile, WhatWasWrittenStaysWhenTheFileIsNotClosed) {
  TempDir dir;
  {
    // The inner scope ends the object's life before the file is read.
    WorksheetFile file;
    file.start_writing(scratch_file(dir.file("a.wj2")), kOpenNew);
    ASSERT_EQ(file.write_record(kSomeType, nullptr, 0), 0);
  }
  EXPECT_EQ(dir.read("a.wj2"), hex_bytes("42 00 00 00"));
}

TEST(WorksheetFile, AFailedWriteFailsThatRecordEveryLaterOneAndTheClose) {
  WorksheetFile file;
  file.start_writing(scratch_file("/dev/full"), kOpenNew);
  std::string data(200, 'x');
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  int written = 0;
  while (file.write_record(kSomeType, bytes, data.size()) == 0) ++written;
  // The record that met the full device is the one that filled the buffer.
  EXPECT_EQ(written, 64 * 1024 / 204);
  // This record is small, so its refusal shows that the failure sticks.
  EXPECT_EQ(file.write_record(kSomeType, bytes, 1), -1);
  EXPECT_FALSE(file.flush());
  EXPECT_FALSE(file.close());
}

TEST(WorksheetFile, CellsOutsideTheSheetAreRefused) {
  TempDir dir;
  WorksheetFile file;
  file.start_writing(scratch_file(dir.file("a.wj2")), kOpenNew);
  EXPECT_EQ(file.write_blank(8192, 0, 0xFF), -1);
  EXPECT_EQ(file.write_integer(-1, 0, 1, 0xFF), -1);
  EXPECT_EQ(file.write_number(0, 256, 1.5, 0xFF), -1);
  EXPECT_EQ(file.write_label(0, -1, "a", '\''), -1);
  // The 9 bytes around the text leave 240 for it in 248 bytes of data.
  EXPECT_EQ(file.write_label(0, 0, std::string(241, 'a'), '\''), -1);
  // IV8192, the last cell: column FF 00, row FF 1F, which is 8191 counted from zero.
  EXPECT_EQ(file.write_blank(8191, 255, 0xFF), 0);
  EXPECT_TRUE(file.close());
  EXPECT_EQ(dir.read("a.wj2"), hex_bytes("0C 00 06 00 FF FF 00 FF 1F 00"));
}

}  // namespace
