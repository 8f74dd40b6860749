#include "definition/parameter_text.h"

#include <sys/stat.h>

#include "platform/console.h"
#include "platform/utf8.h"
#include "platform/work_buffer.h"

namespace {

constexpr size_t kRawPiece = 4096;  // bytes of the UTF-8 text converted at a time

bool is_regular_file(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

bool ParameterText::open(const std::string& path, ParameterEncoding choice) {
  if (!reader_.open(path)) return false;
  holding_ = choice == ParameterEncoding::Detect && !is_regular_file(path);
  held_.clear();
  if (holding_) {
    hold_lines();
    encoding_ = looks_like_utf8(held_) ? TextEncoding::Utf8 : TextEncoding::Cp932;
  } else {
    encoding_ = settle_parameter_encoding(path, choice);
  }
  return rewind();
}

// The text of a pipe or device, up to a line longer than any line of a
// parameter file: the reader refuses that line, and its rest, which may
// never end (/dev/zero), is not read.
void ParameterText::hold_lines() {
  char piece[kRawPiece];
  size_t lineLength = 0;
  while (size_t got = reader_.read_line(piece, sizeof piece)) {
    held_.append(piece, got);
    lineLength = piece[got - 1] == '\n' ? 0 : lineLength + got;
    if (lineLength >= kWorkBufferSize) break;
  }
}

bool ParameterText::rewind() {
  if (holding_) {
    heldAt_ = 0;
  } else if (!reader_.rewind()) {
    return false;
  }
  atStart_ = true;
  pending_.clear();
  taken_ = 0;
  carry_.clear();
  faults_.clear();
  nextFault_ = 0;
  lineFault_ = {};
  return true;
}

// Reads like fgets over the file's own bytes.
size_t ParameterText::read_raw(char* buffer, size_t capacity) {
  if (!holding_) return reader_.read_line(buffer, capacity);
  size_t length = 0;
  while (length + 1 < capacity && heldAt_ < held_.size()) {
    buffer[length++] = held_[heldAt_++];
    if (buffer[length - 1] == '\n') break;
  }
  if (capacity > 0) buffer[length] = '\0';
  return length;
}

size_t ParameterText::read_line(char* buffer, size_t capacity) {
  if (encoding_ == TextEncoding::Cp932) return read_raw(buffer, capacity);
  lineFault_ = {};
  size_t length = 0;
  while (length + 1 < capacity && has_pending()) {
    if (nextFault_ < faults_.size() && faults_[nextFault_].at == taken_) {
      if (lineFault_.kind == LineFault::Kind::None) lineFault_ = faults_[nextFault_].fault;
      ++nextFault_;
    }
    char byte = pending_[taken_++];
    buffer[length++] = byte;
    if (byte == '\n') break;
  }
  if (capacity > 0) buffer[length] = '\0';
  return length;
}

// True when converted bytes wait; converts more of the file when none do.
bool ParameterText::has_pending() {
  while (taken_ == pending_.size()) {
    if (!refill()) return false;
  }
  return true;
}

// Converts the next piece of the file (at most one line); false at its end.
bool ParameterText::refill() {
  pending_.clear();
  taken_ = 0;
  faults_.clear();
  nextFault_ = 0;
  char raw[kRawPiece];
  size_t got = read_raw(raw, sizeof raw);
  if (got == 0) {
    if (carry_.empty()) return false;
    convert_piece({}, false);  // the file ends inside a sequence
    return true;
  }
  std::string_view piece(raw, got);
  if (atStart_ && starts_with_utf8_bom(piece)) piece.remove_prefix(kUtf8BomLength);
  atStart_ = false;
  convert_piece(piece, raw[got - 1] != '\n');
  return true;
}

// Turns UTF-8 bytes into CP932; a sequence cut at the end of a line that goes
// on waits for the next piece.
void ParameterText::convert_piece(std::string_view raw, bool lineGoesOn) {
  std::string text = carry_;
  text.append(raw);
  carry_.clear();
  for (size_t at = 0; at < text.size();) {
    size_t start = at;
    int32_t point = read_utf8(text, at);
    if (point == kCutUtf8 && lineGoesOn) {
      carry_ = text.substr(at);
      return;
    }
    if (point < 0) {
      at = start + 1;
      put_fault(LineFault::Kind::NotUtf8, static_cast<unsigned char>(text[start]));
      continue;
    }
    int32_t code = parameter_code_of(static_cast<char32_t>(point));
    if (code < 0) {
      put_fault(LineFault::Kind::NoCp932, static_cast<uint32_t>(point));
      continue;
    }
    if (code >= 0x100) pending_ += static_cast<char>(code >> 8);
    pending_ += static_cast<char>(code & 0xFF);
  }
}

// Leaves one '?' where the fault is and notes its place.
void ParameterText::put_fault(LineFault::Kind kind, uint32_t value) {
  faults_.push_back({pending_.size(), {kind, value}});
  pending_ += '?';
}

void say_line_fault(const LineFault& fault, const char* fileName, int lineNumber) {
  if (fault.kind == LineFault::Kind::NoCp932)
    SAY("%s(%5d):シフトJIS(CP932)にない文字があります  (U+%04X)\n", fileName, lineNumber, fault.value);
  else
    SAY("%s(%5d):UTF-8として読めないバイトがあります  (0x%02X)\n", fileName, lineNumber, fault.value);
}
