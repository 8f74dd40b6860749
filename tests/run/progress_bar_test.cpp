/*
 * Checks a bar of 50 marks through the console bytes it prints. advance takes the bytes done so
 * far, not an increment, and prints just the marks newly due: done * 50 / total rounded down, less
 * those already out. finish prints the remaining marks and the closing text.
 */
#include "run/progress_bar.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/console_capture.h"

namespace {

// The marks printed after each record of records equal records of recordLength.
std::vector<int> marks_per_record(int64_t records, int64_t recordLength) {
  ConsoleCapture capture;
  ProgressBar bar(records * recordLength);
  std::vector<int> marks;
  size_t seen = 0;
  for (int64_t i = 1; i <= records; ++i) {
    bar.advance(i * recordLength);
    // The capture accumulates, so one record's marks are the growth since the last look.
    std::string out = capture.bytes();
    marks.push_back(static_cast<int>(out.size() - seen));
    seen = out.size();
  }
  return marks;
}

}  // namespace

TEST(ProgressBar, StartPrintsTheScaleAndTheRuler) {
  ConsoleCapture capture;
  ProgressBar(10).start();
  EXPECT_EQ(capture.bytes(),
            "\n   10   20   30   40   50   60   70   80   90  100(%)\n"
            "----+----+----+----+----+----+----+----+----+----+\n");
}

TEST(ProgressBar, FourRecordsGiveTwelveThirteenTwelveThirteen) {
  // After i records 50 * i / 4 marks are due, rounded down: 12, 25, 37, 50.
  EXPECT_EQ(marks_per_record(4, 80), (std::vector<int>{12, 13, 12, 13}));
}

TEST(ProgressBar, HundredRecordsGiveAMarkEverySecondRecord) {
  std::vector<int> marks = marks_per_record(100, 3);
  // i counts from 0, so an odd i is an even record: record 1 gives 3 * 50 / 300 = 0 marks, record
  // 2 brings the first.
  for (size_t i = 0; i < marks.size(); ++i) EXPECT_EQ(marks[i], i % 2 == 1 ? 1 : 0) << i;
}

TEST(ProgressBar, AnInputOverFortyTwoMegabytesStaysExact) {
  // 42,949,673 bytes and more overflow 32 bits when multiplied by 50.
  ConsoleCapture capture;
  const int64_t total = 5'000'000'000;
  ProgressBar bar(total);
  bar.advance(total / 2);
  EXPECT_EQ(bar.marksPrinted(), 25);
  bar.advance(total);
  EXPECT_EQ(bar.marksPrinted(), 50);
  bar.finish();
  EXPECT_EQ(capture.bytes(), std::string(50, '>') + "  done\n");
}

TEST(ProgressBar, FinishCompletesTheBarOnceOnly) {
  ConsoleCapture capture;
  ProgressBar bar(1000);
  bar.advance(100);  // 5 marks
  bar.finish();
  EXPECT_EQ(capture.bytes(), std::string(50, '>') + "  done\n");
}

TEST(ProgressBar, AnEmptyInputPrintsAllMarksAtTheEnd) {
  ConsoleCapture capture;
  ProgressBar bar(0);
  // A total of 0 cannot serve as a divisor, yet all 50 marks must still appear by the end.
  bar.advance(0);
  bar.finish();
  EXPECT_EQ(capture.bytes(), std::string(50, '>') + "  done\n");
}
