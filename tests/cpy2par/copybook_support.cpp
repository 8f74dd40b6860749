/*
 * Builds fixed-form copybook source for tests, runs the parameter file generator in this process
 * with its messages caught in a temporary file, and splits the result into lines to check.
 */
#include "copybook_support.h"

#include <cstdio>
#include <sstream>

#include "support/stream_bytes.h"

namespace copybook {

std::string fixed(const std::vector<std::string>& code) {
  std::string source;
  for (const std::string& line : code) source += "       " + line + "\n";
  return source;
}

CopybookRequest request(SourceForm form, const std::string& record, const std::string& recordFormat,
                        const std::string& name) {
  CopybookRequest request;
  request.name = name;
  request.form = form;
  request.record = record;
  request.recordFormat = recordFormat;
  return request;
}

Generated generate(const std::string& source, const CopybookRequest& request) {
  Generated generated;
  std::FILE* err = std::tmpfile();
  generated.ok = copybook_parameter_file(source, request, generated.text, err);
  // This must come before fclose, which deletes the temporary file.
  generated.errors = stream_bytes(err);
  std::fclose(err);
  return generated;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A final LF adds no empty line, and a last line without LF still counts.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace copybook
