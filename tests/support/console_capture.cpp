/*
 * Sends console output to a temporary file while the object lives; the destructor takes the stream
 * from the console before closing it.
 */
#include "support/console_capture.h"


#include "platform/console.h"
#include "platform/cp932.h"
#include "support/stream_bytes.h"

ConsoleCapture::ConsoleCapture() : stream_(std::tmpfile()) { console::set_output(stream_); }

ConsoleCapture::~ConsoleCapture() {
  console::set_output(nullptr);
  std::fclose(stream_);
}

std::string ConsoleCapture::bytes() { return stream_bytes(stream_); }

std::string ConsoleCapture::text() { return cp932::to_utf8(bytes()); }
