// The parameter file as a source of lines, in CP932 whatever its encoding:
// the lines of a UTF-8 file are turned into their CP932 twins before anyone
// looks at them (a BOM at its start dropped), so that the ruler's columns,
// the headings, keys and comments mean what they mean in a CP932 file.
#pragma once

#include <string>
#include <vector>

#include "definition/line_source.h"
#include "definition/parameter_encoding.h"
#include "platform/text_reader.h"

class ParameterText : public LineSource {
 public:
  // Opens path and settles its encoding; false when it cannot be opened.
  bool open(const std::string& path, ParameterEncoding choice);
  TextEncoding encoding() const { return encoding_; }
  // Reads like fgets over the CP932 text.
  size_t read_line(char* buffer, size_t capacity) override;
  bool text_after_end() const override { return reader_.text_after_end(); }
  LineFault line_fault() const override { return lineFault_; }
  // Goes back to the start of the file; false on failure.
  bool rewind();
  void close() { reader_.close(); }
  // A read of the file failed: its lines ended there. error() is why (errno).
  bool failed() const { return reader_.failed(); }
  int error() const { return reader_.error(); }

 private:
  void hold_lines();
  size_t read_raw(char* buffer, size_t capacity);
  bool has_pending();
  bool refill();
  void convert_piece(std::string_view raw, bool lineGoesOn);
  void put_fault(LineFault::Kind kind, uint32_t value);

  TextReader reader_;
  TextEncoding encoding_ = TextEncoding::Cp932;
  // A pipe cannot be read twice: its whole text is held here to be told
  // apart and then handed out; a file is read from where it lies.
  bool holding_ = false;
  std::string held_;
  size_t heldAt_ = 0;
  bool atStart_ = true;  // nothing read since open or rewind
  std::string pending_;  // CP932 bytes converted and not yet handed out
  size_t taken_ = 0;
  std::string carry_;  // the start of a UTF-8 sequence a read cut off
  struct PlacedFault {
    size_t at;  // in pending_
    LineFault fault;
  };
  std::vector<PlacedFault> faults_;  // in the order of their places
  size_t nextFault_ = 0;
  LineFault lineFault_;
};

// Prints the message for a line's fault: "%s(%5d):" and why.
void say_line_fault(const LineFault& fault, const char* fileName, int lineNumber);
