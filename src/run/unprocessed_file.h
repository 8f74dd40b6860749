// The unprocessed-data file: the records a run skips, raw and back to back,
// named after the input file with the extension IGN in the DIR directory.
// Records are not copied: each is queued where it lies in the input's
// block, records that follow each other there join one run, and the runs
// leave in one gathered write before that memory is reused. All goes to a new file that commit puts in the place of the
// file at the name; until then an existing file there stays as it was.
#pragma once

#include <sys/uio.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/binary_file.h"
#include "platform/file_replacement.h"
#include "platform/write_back.h"

// DIR, the input's base name (no directory, no extension), "." and "IGN",
// joined without a separator: DIR is used verbatim. The name is as long as
// its parts make it; the system refuses a name it cannot open.
std::string unprocessed_file_name(const std::string& directory, const std::string& inputPath);

class UnprocessedFile {
 public:
  // Starts the file at name, whose directory the run holds as directory,
  // locked for the run: empty, or, when appending, holding the existing
  // file (a new file when there is none). A symbolic link, a file that is
  // not a regular one, or one another run is writing is refused. False
  // when it cannot be started.
  [[nodiscard]] bool open(const HeldDirectory& directory, const std::string& name, bool append);
  // The same, the directory opened from name.
  [[nodiscard]] bool open(const std::string& name, bool append);
  // Queues one record where it lies; its bytes must stay in place until
  // write_queued(). A record right after the last queued one extends its run.
  void queue(const unsigned char* record, size_t length) {
    queuedBytes_ += length;
    if (!runs_.empty() && static_cast<const unsigned char*>(runs_.back().iov_base) + runs_.back().iov_len == record) {
      runs_.back().iov_len += length;
      return;
    }
    if (length > 0) runs_.push_back({const_cast<unsigned char*>(record), length});  // writev only reads it
  }
  // Writes the queued runs and forgets them; false when a byte could not
  // be written, now or before.
  [[nodiscard]] bool write_queued();
  // Writes what is queued, closes the file and writes it
  // through to the disk; false when a byte could not be written or the close
  // failed.
  bool close();
  // Puts the closed file in place. False on a failure.
  [[nodiscard]] bool commit();
  // Drops the file: the file at the name stays as it was.
  void abandon();
  bool is_open() const { return file_.is_open(); }
  // The new file that commit puts in place, for a commit together with the sheet.
  FileReplacement& replacement() { return replacement_; }
  const FileReplacement& replacement() const { return replacement_; }
  // The file at the name existed before the run: an abandon leaves it.
  bool replaces_existing() const { return replacement_.replaces_existing(); }

 private:
  bool start(const HeldDirectory& directory, const std::string& name, bool append);

  FileReplacement replacement_;
  BinaryFile file_;
  std::vector<struct iovec> runs_;
  size_t queuedBytes_ = 0;
  EarlyWriteBack writeBack_;  // the file is synced at its close
  bool failed_ = false;
};
