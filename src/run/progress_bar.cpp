/*
 * Draws progress as marks under a ruler: start once, advance as bytes are read, then finish to
 * fill up the row.
 */
#include "run/progress_bar.h"

#include "platform/console.h"

namespace {
constexpr char kMarkRun[] = ">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>";
static_assert(sizeof kMarkRun - 1 == ProgressBar::kMarks);
}  // namespace

void ProgressBar::start() const {
  SAY("\n");
  SAY("   10   20   30   40   50   60   70   80   90  100(%%)\n");
  SAY("----+----+----+----+----+----+----+----+----+----+\n");
  console::flush();
}

void ProgressBar::advance(int64_t position) {
  if (totalBytes_ <= 0 || position <= 0) return;
  if (position > totalBytes_) position = totalBytes_;
  // Rounds down: 7 of 200 bytes give 7 * 50 / 200 = 1 mark, and the second comes at 8 bytes.
  int value = static_cast<int>(position * kMarks / totalBytes_);
  if (value <= lastValue_) return;
  print_marks(value - lastValue_);
  lastValue_ = value;
  console::flush();
}

void ProgressBar::finish() {
  // For an input of length 0 advance printed nothing, so all 50 marks come from here.
  print_marks(kMarks - marksPrinted_);
  SAY("  done\n");
}

void ProgressBar::print_marks(int count) {
  if (count <= 0) return;
  console::write(kMarkRun, static_cast<size_t>(count));
  marksPrinted_ += count;
}
