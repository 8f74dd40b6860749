// The record loop over an input of many blocks, end to end: records that
// straddle the blocks' ends, skipped runs written from the blocks, the same
// bytes from a file, a pipe and a FIFO, and the marks of the bar where a
// failure inside a block stops the run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/record_fixture.h"

namespace {

using fixture::ebcdic;
using fixture::zoned;

// 7-byte records "E   Z  ", 2.6 MB in all (whole blocks of about 1 MiB do
// not end on a record): every 97th is a row, the others start with the
// skip key "SK" and go to the IGN file.
struct SkipHeavyInput {
  std::string bytes;
  std::string skipped;
  int rows = 0;
  int records = 0;
};

SkipHeavyInput skip_heavy_input() {
  SkipHeavyInput input;
  for (int i = 0; i < 380000; ++i, ++input.records) {
    std::string number = zoned(i % 1000, 3);
    if (i % 97 == 0) {
      input.bytes += ebcdic("ROW", 4) + number;
      ++input.rows;
    } else {
      std::string one = ebcdic("SK", 2) + std::string(1, static_cast<char>(i % 251)) + "\x5A" + number;
      input.bytes += one;
      input.skipped += one;
    }
  }
  return input;
}

const std::string kParameters = fixture::parameter_file({"E   Z  ", "LINE2=0 x\"E2D2\"", "DIR=./", "WRITE=O"});

std::string say(const std::string& utf8) { return cp932::from_utf8(utf8); }

// Writes bytes into the FIFO at path in pieces of odd sizes, once a reader
// has opened it.
std::thread feed_fifo(const std::string& path, const std::string& bytes) {
  return std::thread([path, &bytes] {
    int fd = open(path.c_str(), O_WRONLY);
    if (fd < 0) return;
    for (size_t at = 0; at < bytes.size();) {
      ssize_t put = write(fd, bytes.data() + at, std::min<size_t>(bytes.size() - at, 40009));
      if (put <= 0) break;
      at += static_cast<size_t>(put);
    }
    close(fd);
  });
}

}  // namespace

TEST(RecordBlocks, FilePipeAndFifoGiveTheSameSheetAndIgnAcrossBlocks) {
  const SkipHeavyInput input = skip_heavy_input();
  ConversionRun file;
  ProcessResult fromFile = file.convert(kParameters, input.bytes);
  ASSERT_EQ(fromFile.status, 0) << cp932::to_utf8(fromFile.output);
  EXPECT_EQ(fromFile.output, say(finished_run_text(input.records, input.rows)));
  EXPECT_EQ(file.dir().read("in.IGN"), input.skipped);

  // A pipe has no length: its 50 marks come at the end, the same bytes.
  ConversionRun piped;
  piped.dir().write("p.par", kParameters);
  ProcessResult fromPipe = piped.run({"p.par", "/dev/stdin", "out.wj2"}, input.bytes);
  ASSERT_EQ(fromPipe.status, 0) << cp932::to_utf8(fromPipe.output);
  EXPECT_EQ(fromPipe.output, fromFile.output);
  EXPECT_EQ(piped.sheet(), file.sheet());
  EXPECT_EQ(piped.dir().read("stdin.IGN"), input.skipped);

  ConversionRun fifo;
  fifo.dir().write("p.par", kParameters);
  ASSERT_EQ(mkfifo(fifo.dir().file("in.dat").c_str(), 0600), 0);
  std::thread feeder = feed_fifo(fifo.dir().file("in.dat"), input.bytes);
  ProcessResult fromFifo = fifo.run({"p.par", "in.dat", "out.wj2"});
  feeder.join();
  ASSERT_EQ(fromFifo.status, 0) << cp932::to_utf8(fromFifo.output);
  EXPECT_EQ(fromFifo.output, fromFile.output);
  EXPECT_EQ(fifo.sheet(), file.sheet());
  EXPECT_EQ(fifo.dir().read("in.IGN"), input.skipped);
}

// The bar moves once a block, but a message from inside a block stands
// after the marks of the records before it and its own, as if the bar had
// moved with every record; the skipped records before the failure are kept.
TEST(RecordBlocks, AFailureInsideABlockFollowsTheMarksOfItsRecord) {
  std::string input;
  std::string skipped;
  for (int i = 1; i <= 20; ++i) {
    std::string one = i % 2 == 0 ? ebcdic("SK", 4) + zoned(i, 3) : ebcdic("ROW", 4) + zoned(i, 3);
    if (i % 2 == 0 && i < 13) skipped += one;
    input += one;
  }
  ConversionRun run;
  // Rows at 8186..8191 (records 1, 3, .. 11); record 13 finds the sheet full.
  ProcessResult result = run.convert(
      fixture::parameter_file({"E   Z  ", "LINE2=0 x\"E2D2\"", "DIR=./", "LOCATE=A8187", "WRITE=O"}), input);
  EXPECT_EQ(result.status, 255);
  // 13 of 20 records: 13 * 50 / 20 = 32 marks.
  EXPECT_EQ(result.output, say(started_run_text() + std::string(32, '>') + "\n\nレコード数が８１９２件を越えました\n"));
  EXPECT_EQ(run.dir().read("in.IGN"), skipped);
}
