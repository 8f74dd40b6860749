#include "platform/text_reader.h"

#include <cerrno>

TextReader::~TextReader() { close(); }

bool TextReader::open(const std::string& path) {
  close();
  file_ = std::fopen(path.c_str(), "rb");
  ended_ = false;
  textAfterEnd_ = false;
  error_ = 0;
  return file_ != nullptr;
}

// The next byte of the text, with CR LF folded into LF; -1 at the end.
int TextReader::next_byte() {
  if (ended_) return -1;
  int byte = std::getc(file_);
  if (byte == '\r') {
    int following = std::getc(file_);
    if (following == '\n') return '\n';
    if (following != EOF) std::ungetc(following, file_);
  }
  if (byte == EOF || byte == 0x1A) {
    ended_ = true;
    if (byte == EOF && std::ferror(file_)) error_ = errno != 0 ? errno : EIO;
    if (byte == 0x1A) look_past_end();
    return -1;
  }
  return byte;
}

// A file may end in 0x1A padding and line ends; anything else after the
// mark is text the reader drops, which the caller may want to report.
void TextReader::look_past_end() {
  int byte;
  while ((byte = std::getc(file_)) != EOF) {
    if (byte != 0x1A && byte != '\r' && byte != '\n') {
      textAfterEnd_ = true;
      return;
    }
  }
}

size_t TextReader::read_line(char* buffer, size_t capacity) {
  size_t length = 0;
  while (length + 1 < capacity) {
    int byte = next_byte();
    if (byte < 0) break;
    buffer[length++] = static_cast<char>(byte);
    if (byte == '\n') break;
  }
  if (error_ != 0) length = 0;  // a line a failed read cut is no line
  if (capacity > 0) buffer[length] = '\0';
  return length;
}

bool TextReader::rewind() {
  if (!file_ || std::fseek(file_, 0, SEEK_SET) != 0) return false;
  ended_ = false;
  textAfterEnd_ = false;
  error_ = 0;
  std::clearerr(file_);
  return true;
}

void TextReader::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}
