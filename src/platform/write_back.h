// The early write-back of a file that is made durable once it is whole: its
// new bytes are handed to the disk every few MiB as they are written, so
// that the disk writes while the run goes on, and the sync at the end finds
// little left to wait for.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/binary_file.h"

class EarlyWriteBack {
 public:
  // Every few MiB written (this is told of each write), starts writing those
  // bytes to the disk without waiting for it (sync_file_range). The file's
  // position is just past them. Nothing changes what the file holds.
  void wrote(const BinaryFile& file, size_t length) {
    pending_ += static_cast<int64_t>(length);
    if (pending_ >= kStep) start(file);
  }

 private:
  static constexpr int64_t kStep = int64_t{2} << 20;

  void start(const BinaryFile& file);

  int64_t pending_ = 0;  // bytes written since the write-back was last started
};
