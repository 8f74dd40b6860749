// The unprocessed-data file: the records a run skips, raw and back to back,
// named after the input file with the extension IGN in the DIR directory.
// Records are collected in a buffer and written in large blocks.
#pragma once

#include <cstddef>
#include <string>

#include "platform/binary_file.h"
#include "platform/output_buffer.h"

// DIR, the input's base name (no directory, no extension), "." and "IGN",
// joined without a separator: DIR is used verbatim. The name is as long as
// its parts make it; the system refuses a name it cannot open.
std::string unprocessed_file_name(const std::string& directory, const std::string& inputPath);

class UnprocessedFile {
 public:
  static constexpr size_t kBufferSize = 1 << 16;

  // Creates (or empties) the file, or, when appending, opens an existing
  // one at its end without creating it. False when it cannot be opened.
  [[nodiscard]] bool open(const std::string& name, bool append);
  // Adds one record; false when the buffered bytes could not be written
  // whole, now or before.
  [[nodiscard]] bool write(const unsigned char* record, size_t length);
  // Writes what is buffered and closes the file; false when a byte could
  // not be written or the close failed.
  bool close();
  bool is_open() const { return file_.is_open(); }

 private:
  BinaryFile file_;
  OutputBuffer buffer_{kBufferSize};
};
