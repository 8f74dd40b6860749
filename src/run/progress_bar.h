// The run's progress display: a scale, a 50-column ruler and up to 50 ">"
// marks under it, one mark for every 2 % of the input read.
#pragma once

#include <cstdint>

class ProgressBar {
 public:
  static constexpr int kMarks = 50;

  // A bar over an input of totalBytes bytes.
  explicit ProgressBar(int64_t totalBytes) : totalBytes_(totalBytes) {}

  // Prints an empty line, the scale and the ruler.
  void start() const;
  // Prints the marks that position (bytes read so far) has earned since the
  // last call, and flushes them so that the user sees them move. Computed in
  // 64 bits, so any input size gives 0..50 marks.
  void advance(int64_t position);
  // Prints the marks still missing to 50, then "  done".
  void finish();

  int marksPrinted() const { return marksPrinted_; }

 private:
  void print_marks(int count);

  int64_t totalBytes_;
  int lastValue_ = 0;
  int marksPrinted_ = 0;
};
