// The run's progress display: a scale, a 50-column ruler and up to 50 ">"
// marks under it, one mark for every 2 % of the input read.
#pragma once

#include <cstdint>

class ProgressBar {
 public:
  static constexpr int kMarks = 50;

  // A bar over an input of totalBytes bytes.
  explicit ProgressBar(int64_t totalBytes) : totalBytes_(totalBytes) { nextMarkAt_ = mark_position(1); }

  // Prints an empty line, the scale and the ruler.
  void start() const;
  // Prints the marks that position (bytes read so far) has earned since the
  // last call, and flushes them so that the user sees them move. Computed in
  // 64 bits, so any input size gives 0..50 marks.
  void advance(int64_t position) {
    if (position >= nextMarkAt_) print_earned(position);  // one compare a record, no division
  }
  // Prints the marks still missing to 50, then "  done".
  void finish();

  int marksPrinted() const { return marksPrinted_; }

 private:
  void print_marks(int count);
  void print_earned(int64_t position);
  // The first position that earns value marks: position * 50 / totalBytes
  // reaches value exactly from there on.
  int64_t mark_position(int value) const;

  int64_t totalBytes_;
  int lastValue_ = 0;
  int64_t nextMarkAt_ = 0;  // the first position that earns another mark
  int marksPrinted_ = 0;
};
