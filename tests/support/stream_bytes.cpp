/*
 * Reads back what was written to a stdio stream, and uses that on a temporary file to capture the
 * printed template.
 */
#include "support/stream_bytes.h"

#include "tools/template_printer.h"

std::string stream_bytes(std::FILE* stream) {
  std::fflush(stream);
  std::rewind(stream);
  std::string all;
  char chunk[4096];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, stream)) > 0;) all.append(chunk, got);
  // Back at the end, so that later writes append.
  std::fseek(stream, 0, SEEK_END);
  return all;
}

std::string template_bytes() {
  std::FILE* stream = std::tmpfile();
  print_template(stream);
  std::string bytes = stream_bytes(stream);
  std::fclose(stream);
  return bytes;
}
