// Where the parameter file reader takes its lines from: the parameter file
// itself, or text held in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Why the line last read is not the text it stands for: in a file read as
// UTF-8, a character that CP932 lacks or bytes that are no UTF-8 (each left
// in the line as one '?').
struct LineFault {
  enum class Kind { None, NoCp932, NotUtf8 } kind = Kind::None;
  uint32_t value = 0;  // the code point, or the byte
};

class LineSource {
 public:
  virtual ~LineSource() = default;
  // Reads like fgets: at most capacity - 1 bytes, up to and including the
  // LF, NUL-terminated. Returns the bytes read; 0 at the end of the text.
  virtual size_t read_line(char* buffer, size_t capacity) = 0;
  // True when the text ended at an end mark (0x1A) with more text after it,
  // which was not read.
  virtual bool text_after_end() const { return false; }
  // The first fault of the line last read, if any.
  virtual LineFault line_fault() const { return {}; }
};

// Text held in memory, handed out line by line as a file would be. The
// bytes must outlive the source.
class MemoryLines : public LineSource {
 public:
  explicit MemoryLines(std::string_view text) : text_(text) {}
  size_t read_line(char* buffer, size_t capacity) override {
    size_t length = 0;
    while (length + 1 < capacity && at_ < text_.size()) {
      buffer[length++] = text_[at_++];
      if (buffer[length - 1] == '\n') break;
    }
    buffer[length] = '\0';
    return length;
  }

 private:
  std::string_view text_;
  size_t at_ = 0;
};
