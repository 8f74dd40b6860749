// The record loop over an input of many blocks, end to end: records that
// straddle the blocks' ends, skipped runs written from the blocks, the same
// bytes from a file, a pipe and a FIFO, the same records framed as V, VB
// and L, and the marks of the bar where a failure inside a block stops the
// run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/record_fixture.h"

namespace {

using fixture::ebcdic;
using fixture::lines;
using fixture::v_records;
using fixture::vb_block;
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

std::string framed_parameters(const std::string& recfm) {
  return fixture::parameter_file({"E   Z  ", "LINE2=0 x\"E2D2\"", "DIR=./", "WRITE=O", recfm});
}

// The records of an input, 7 bytes each.
std::vector<std::string> records_of(const std::string& bytes) {
  std::vector<std::string> records;
  for (size_t at = 0; at < bytes.size(); at += 7) records.push_back(bytes.substr(at, 7));
  return records;
}

// Blocks of 1 to 37 records.
std::string vb_blocks(const std::vector<std::string>& records) {
  std::string all;
  for (size_t at = 0, count = 1; at < records.size(); at += count, count = count % 37 + 1) {
    size_t end = std::min(records.size(), at + count);
    all += vb_block({records.begin() + static_cast<long>(at), records.begin() + static_cast<long>(end)});
  }
  return all;
}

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
  EXPECT_EQ(result.output,
            say(started_run_text() + std::string(32, '>') + "\n\nレコード数が８１９２件を越えました\n" +
                row_limit_hint_text() + "新しい出力ファイル[ out.wj2 ]には上限までの行が入っています\n"));
  EXPECT_EQ(run.dir().read("in.IGN"), skipped);
}

struct FramedInputCase {
  const char* name;
  const char* recfm;
  std::string bytes;
  std::string skipped;  // the IGN: the skipped records as they came (VB's as V records)
};

// The same records framed: none of their lengths divides a block, so
// records straddle the blocks' ends; the bar, the sheet and the counts are
// those of the fixed-length file.
TEST(RecordBlocks, FramedRecordsAcrossBlocksConvertAsTheFixedFileDoes) {
  SkipHeavyInput input = skip_heavy_input();
  std::replace(input.bytes.begin(), input.bytes.end(), '\n', '\x0B');  // no line end inside a record
  const std::vector<std::string> records = records_of(input.bytes);
  std::vector<std::string> skipped;
  std::copy_if(records.begin(), records.end(), std::back_inserter(skipped),
               [](const std::string& record) { return record.compare(0, 2, ebcdic("SK", 2)) == 0; });
  ConversionRun fixed;
  ProcessResult expected = fixed.convert(kParameters, input.bytes);
  ASSERT_EQ(expected.output, say(finished_run_text(input.records, input.rows)));
  const FramedInputCase cases[] = {
      {"V", "RECFM=V", v_records(records), v_records(skipped)},
      {"VB", "RECFM=VB", vb_blocks(records), v_records(skipped)},
      {"L", "RECFM=L", lines(records), lines(skipped)},
      {"L with CR LF", "RECFM=L", lines(records, "\r\n"), lines(skipped, "\r\n")},
  };
  for (const FramedInputCase& c : cases) {
    ConversionRun run;
    ProcessResult result = run.convert(framed_parameters(c.recfm), c.bytes);
    EXPECT_EQ(result.status, 0) << c.name;
    EXPECT_EQ(result.output, expected.output) << c.name;
    EXPECT_EQ(run.sheet(), fixed.sheet()) << c.name;
    EXPECT_TRUE(run.dir().read("in.IGN") == c.skipped) << c.name;
  }
  // Through a FIFO: the same sheet and IGN; a fault at its end, found
  // where it stands, leaves the old files as they were.
  const std::string fine = v_records(records);
  const std::string faulty = fine + fixture::descriptor(3);
  for (const std::string* bytes : {&fine, &faulty}) {
    ConversionRun fifo;
    fifo.dir().write("p.par", framed_parameters("RECFM=V"));
    fifo.dir().write("out.wj2", "old sheet");
    fifo.dir().write("in.IGN", "old IGN");
    ASSERT_EQ(mkfifo(fifo.dir().file("in.dat").c_str(), 0600), 0);
    std::thread feeder = feed_fifo(fifo.dir().file("in.dat"), *bytes);
    ProcessResult result = fifo.run({"p.par", "in.dat", "out.wj2"});
    feeder.join();
    if (bytes == &fine) {
      EXPECT_EQ(result.status, 0) << cp932::to_utf8(result.output);
      EXPECT_EQ(fifo.sheet(), fixed.sheet());
      EXPECT_TRUE(fifo.dir().read("in.IGN") == v_records(skipped));
      continue;
    }
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.output, say(started_run_text() + "\n\n入力データのレコードの区切りが正しくありません：" +
                                 "レコード記述子の長さが 4 未満です（レコード " + std::to_string(records.size() + 1) +
                                 "、オフセット " + std::to_string(fine.size()) + "）\n" +
                                 "出力ファイル[ out.wj2 ]と未処理データファイル[ ./in.IGN ]は元のままです\n"));
    EXPECT_EQ(fifo.sheet(), "old sheet");
    EXPECT_EQ(fifo.dir().read("in.IGN"), "old IGN");
  }
}
