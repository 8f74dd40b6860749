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

void ProgressBar::print_earned(int64_t position) {
  if (totalBytes_ <= 0 || position <= 0) return;
  if (position > totalBytes_) position = totalBytes_;
  int value = static_cast<int>(position * kMarks / totalBytes_);
  if (value <= lastValue_) return;
  print_marks(value - lastValue_);
  lastValue_ = value;
  nextMarkAt_ = mark_position(value + 1);
  console::flush();
}

int64_t ProgressBar::mark_position(int value) const {
  if (totalBytes_ <= 0 || value > kMarks) return INT64_MAX;  // no mark is ever earned
  // The smallest position with position * kMarks >= value * totalBytes_.
  int64_t position = (value * totalBytes_ + kMarks - 1) / kMarks;
  return position > 0 ? position : 1;
}

void ProgressBar::finish() {
  print_marks(kMarks - marksPrinted_);
  SAY("  done\n");
}

void ProgressBar::print_marks(int count) {
  if (count <= 0) return;
  console::write(kMarkRun, static_cast<size_t>(count));
  marksPrinted_ += count;
}
