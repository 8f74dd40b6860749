// The record shape guessed from a file's bytes: descriptors, lines, or the
// period of fixed-length records.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "guess/layout_generator.h"
#include "guess/record_shape.h"
#include "support/process.h"

namespace {

// The length goes in the first two bytes, high-order first, with two zero bytes after it: 44 gives
// 00 2C 00 00. Callers add the descriptor's own 4 bytes.
std::string descriptor(size_t length) {
  return {static_cast<char>(length >> 8), static_cast<char>(length & 0xFF), '\0', '\0'};
}

// Records of 1..40 bytes of EBCDIC letters, each after its descriptor.
std::string variable_records(int count, size_t& longest) {
  std::string bytes;
  longest = 0;
  for (int i = 0; i < count; ++i) {
    // Lengths go 1, 8, 15, 22, 29, 36, 3 and so on. The longest depends on count: 29 for 5
    // records, 38 for 12, and 40 once record 17 is reached (17 * 7 % 40 = 39).
    size_t length = 1 + static_cast<size_t>(i * 7 % 40);
    longest = std::max(longest, length);
    bytes += descriptor(length + 4) + std::string(length, '\xC1');
  }
  return bytes;
}

// Puts one block descriptor before the records, its length counting itself. The extended form sets
// the first byte to X'80' and moves the length to the last two bytes, which is enough for the
// small blocks here.
std::string blocks_of(const std::string& records, bool extended) {
  std::string block = records;
  size_t length = block.size() + 4;
  if (extended) {
    return std::string{static_cast<char>(0x80), '\0', static_cast<char>(length >> 8),
                       static_cast<char>(length & 0xFF)} +
           block;
  }
  return descriptor(length) + block;
}

}  // namespace

TEST(RecordShape, TellsDescriptorsAndLines) {
  // The 12-record block reports its longest record into shorter, so longest keeps the 40 that the
  // cases expect.
  size_t longest = 0, shorter = 0;
  std::string variable = variable_records(30, longest);
  struct Case {
    const char* what;
    std::string bytes;
    uint64_t fileSize;  // 0: as many bytes as there are
    RecordFormat format;
    size_t length;
    size_t records;
  };
  // Record 29 has 4 bytes, so cutting 3 leaves its descriptor and one byte, and only 29 records
  // count. The two blocks hold 12 + 30 = 42. Line lengths leave out the line end, CR included:
  // "1234 abc" is 8.
  const Case cases[] = {
      {"records after descriptors", variable, 0, RecordFormat::Variable, longest, 30},
      {"the start of a file of such records", variable.substr(0, variable.size() - 3), variable.size(),
       RecordFormat::Variable, longest, 29},
      {"blocks of them", blocks_of(variable_records(12, shorter), false) + blocks_of(variable, false), 0,
       RecordFormat::VariableBlocked, longest, 42},
      {"a block with an extended descriptor", blocks_of(variable, true), 0, RecordFormat::VariableBlocked, longest, 30},
      {"text lines", "1234 abc\n12 ab\nxyzzy\n", 0, RecordFormat::Lines, 8, 3},
      {"text lines ended by CR LF", "1234 abc\r\n12 ab\r\n", 0, RecordFormat::Lines, 8, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordShape shape = guess_record_shape(c.bytes, c.fileSize ? c.fileSize : c.bytes.size());
    EXPECT_EQ(shape.format, c.format);
    EXPECT_EQ(shape.length, c.length);
    EXPECT_EQ(shape.records, c.records);
  }
}

TEST(RecordShape, FindsTheLengthOfFixedRecords) {
  std::mt19937_64 rng(5);
  GeneratedFile file = generate_file(rng);
  std::string bytes = file.bytes();
  RecordShape whole = guess_record_shape(bytes, bytes.size());
  EXPECT_EQ(whole.format, RecordFormat::Fixed);
  EXPECT_EQ(whole.length, file.recordLength);
  EXPECT_EQ(whole.records, file.records.size());
  // The first bytes of the file, cut inside a record.
  RecordShape start = guess_record_shape(std::string_view(bytes).substr(0, bytes.size() - 7), bytes.size());
  // The same cut bytes serve here and below; only the file size passed differs. Here it is the
  // whole file's, a multiple of the record length.
  EXPECT_EQ(start.length, file.recordLength);
  // A file whose size is no multiple of the record length.
  RecordShape partial = guess_record_shape(std::string_view(bytes).substr(0, bytes.size() - 7), bytes.size() - 7);
  EXPECT_EQ(partial.length, file.recordLength);
  // Lines all of one length are still lines.
  EXPECT_EQ(guess_record_shape("ABC\nDEF\nGHI\n", 12).format, RecordFormat::Lines);
}

// The bundled example holds pages of 25 records (a header, details, a
// trailer): they repeat with the page, but the record is 80 bytes.
TEST(RecordShape, FindsTheRecordInsidePages) {
  std::string bytes = run_process("/bin/cat", {std::string(HOSHIZU_SOURCE_DIR) + "/examples/sales.dat"}).output;
  // 300 records of 80 bytes, in 12 pages of 2000. A file that could not be read stops the test
  // here.
  ASSERT_EQ(bytes.size(), 24000u);
  RecordShape shape = guess_record_shape(bytes, bytes.size());
  EXPECT_EQ(shape.format, RecordFormat::Fixed);
  EXPECT_EQ(shape.length, 80u);
  EXPECT_EQ(shape.records, 300u);
}

TEST(RecordShape, FindsNothingInBytesOfNoStructure) {
  std::mt19937 rng(11);
  std::string bytes;
  // Takes the engine's output directly, which the C++ standard fixes, so these bytes are the same
  // with every library.
  for (int i = 0; i < 20000; ++i) bytes += static_cast<char>(rng() & 0xFF);
  // Length 0 is the answer for no shape found, and for empty input too.
  EXPECT_EQ(guess_record_shape(bytes, bytes.size()).length, 0u);
  EXPECT_EQ(guess_record_shape("", 0).length, 0u);
}

TEST(RecordShape, SplitsRecordsInEachShape) {
  size_t longest = 0;
  std::string variable = variable_records(5, longest);
  // The last argument caps the result: 3 of the 5 records come back, without their descriptors.
  std::vector<std::string> records = split_records(variable, {RecordFormat::Variable, longest, 5}, 3);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1], std::string(8, '\xC1'));
  // CR LF and LF may mix, and a last line without an end still counts.
  records = split_records("ab\r\ncd\nef", {RecordFormat::Lines, 2, 3}, 10);
  EXPECT_EQ(records, (std::vector<std::string>{"ab", "cd", "ef"}));
  // The leftover "g" is no whole record and is dropped.
  records = split_records("abcdefg", {RecordFormat::Fixed, 3, 2}, 10);
  EXPECT_EQ(records, (std::vector<std::string>{"abc", "def"}));
}
