// Text files in the DOS convention: a line ends at LF, a CR right before the
// LF belongs to the line end, and a 0x1A byte ends the file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

class TextReader {
 public:
  TextReader() = default;
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // False when the file cannot be opened.
  bool open(const std::string& path);
  bool is_open() const { return file_ != nullptr; }
  // Reads like fgets: at most capacity - 1 bytes, up to and including the
  // LF (a CR LF arrives as LF), NUL-terminated. Returns the bytes read; 0 at
  // the end of the file or after a failed read.
  size_t read_line(char* buffer, size_t capacity);
  // True when a 0x1A byte ended the text and more than line ends and 0x1A
  // bytes followed it in the file: text that the reader never hands out.
  bool text_after_end() const { return textAfterEnd_; }
  // True when a read of the file failed: the text ended there, not at the
  // file's end; error() is the system's reason (an errno value).
  bool failed() const { return error_ != 0; }
  int error() const { return error_; }
  // Goes back to the start of the file; false on failure.
  bool rewind();
  void close();

 private:
  int next_byte();
  void look_past_end();
  std::FILE* file_ = nullptr;
  bool ended_ = false;
  bool textAfterEnd_ = false;
  int error_ = 0;
};
