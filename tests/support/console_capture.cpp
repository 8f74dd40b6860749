#include "support/console_capture.h"

#include <fstream>
#include <iterator>

#include "platform/console.h"
#include "platform/cp932.h"

ConsoleCapture::ConsoleCapture() : stream_(std::tmpfile()) { console::set_output(stream_); }

ConsoleCapture::~ConsoleCapture() {
  console::set_output(nullptr);
  std::fclose(stream_);
}

std::string ConsoleCapture::bytes() {
  std::fflush(stream_);
  std::string all;
  std::rewind(stream_);
  char chunk[4096];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, stream_)) > 0;) all.append(chunk, got);
  std::fseek(stream_, 0, SEEK_END);
  return all;
}

std::string ConsoleCapture::text() { return cp932::to_utf8(bytes()); }
