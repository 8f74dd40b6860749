#include "platform/write_back.h"

#include <fcntl.h>

// The converter built to write in place (HOSHIZU_OUTPUT_IN_PLACE, a bench
// build) leaves its writes to the system, as a program without any sync does.
void EarlyWriteBack::start(const BinaryFile& file) {
#ifndef HOSHIZU_OUTPUT_IN_PLACE
  int64_t end = file.tell();
  if (end >= pending_)
    static_cast<void>(::sync_file_range(file.descriptor(), end - pending_, pending_, SYNC_FILE_RANGE_WRITE));
#else
  static_cast<void>(file);
#endif
  pending_ = 0;
}
