#include "copybook_support.h"

#include <cstdio>
#include <sstream>

namespace copybook {

std::string fixed(const std::vector<std::string>& code) {
  std::string source;
  for (const std::string& line : code) source += "       " + line + "\n";
  return source;
}

Generated generate(const std::string& source, const CopybookRequest& request) {
  Generated generated;
  std::FILE* err = std::tmpfile();
  generated.ok = copybook_parameter_file(source, request, generated.text, err);
  std::rewind(err);
  char chunk[4096];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, err)) > 0;) generated.errors.append(chunk, got);
  std::fclose(err);
  return generated;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace copybook
