#include "csv/csv_refit.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr size_t kBlock = 1 << 16;

// The refit of one line at a time, byte by byte.
class LineRefit {
 public:
  explicit LineRefit(int16_t lastColumn) : lastColumn_(lastColumn) {}

  // Appends to out what becomes of the next byte.
  void take(char c, std::string& out) {
    if (inQuotes_) {
      inQuotes_ = c != '"';  // a doubled quote reopens at once
      out += c;
    } else if (c == ',') {
      ++commas_;
      ++heldCommas_;  // kept back until the line goes on or ends
    } else if (c == '\n') {
      end_line(out);
    } else {
      out.append(static_cast<size_t>(heldCommas_), ',');
      heldCommas_ = 0;
      inQuotes_ = c == '"';
      out += c;
    }
  }

  // What the file holds after its last line end: the held commas too.
  void finish(std::string& out) {
    out.append(static_cast<size_t>(heldCommas_), ',');
    heldCommas_ = 0;
  }

 private:
  // The commas held at the line end are its empty last fields: as many go
  // as the line has fields too many, and the missing ones are added.
  void end_line(std::string& out) {
    long kept = heldCommas_;
    if (commas_ > lastColumn_) kept -= std::min(commas_ - lastColumn_, heldCommas_);
    else kept += lastColumn_ - commas_;
    out.append(static_cast<size_t>(kept), ',');
    out += '\n';
    commas_ = 0;
    heldCommas_ = 0;
  }

  long lastColumn_;
  long commas_ = 0;      // outside quotes, in the line so far
  long heldCommas_ = 0;  // the commas since the last other byte
  bool inQuotes_ = false;
};

}  // namespace

bool refit_csv_lines(BinaryFile& from, BinaryFile& to, int16_t lastColumn) {
  if (!from.seek(0)) return false;
  std::vector<char> block(kBlock);
  std::string refitted;
  LineRefit refit(lastColumn);
  for (;;) {
    long got = from.read(block.data(), block.size());
    if (got < 0) return false;
    refitted.clear();
    if (got == 0) refit.finish(refitted);
    for (long i = 0; i < got; ++i) refit.take(block[static_cast<size_t>(i)], refitted);
    if (to.write(refitted.data(), refitted.size()) != static_cast<long>(refitted.size())) return false;
    if (got == 0) return true;
  }
}

bool copy_file_over(BinaryFile& from, BinaryFile& to) {
  if (!from.seek(0) || !to.seek(0)) return false;
  std::vector<char> block(kBlock);
  int64_t copied = 0;
  for (;;) {
    long got = from.read(block.data(), block.size());
    if (got < 0) return false;
    if (got == 0) return to.truncate(copied);
    if (to.write(block.data(), static_cast<size_t>(got)) != got) return false;
    copied += got;
  }
}
