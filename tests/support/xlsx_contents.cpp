/*
 * Has a Python script read a workbook and parses the tab-separated lines it prints. The first
 * field of a line names its kind and decides which parser fills the contents or the look. Texts
 * that may hold tabs or line ends travel as hex digits, so splitting into lines and fields comes
 * first and decoding after it. The interpreter is searched for once per process and is empty when
 * none fits, so tests check that before they read.
 */
#include "support/xlsx_contents.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "support/process.h"

namespace {

const char* const kReaderScript = HOSHIZU_SOURCE_DIR "/tests/xlsx/read_xlsx.py";

// python3 on PATH, then the system's own.
std::vector<std::string> python_candidates() {
  std::vector<std::string> candidates;
  if (const char* path = std::getenv("PATH")) {
    std::stringstream directories(path);
    // Empty PATH entries are left out; the order of PATH decides which python3 is tried first.
    for (std::string directory; std::getline(directories, directory, ':');)
      if (!directory.empty()) candidates.push_back(directory + "/python3");
  }
  candidates.push_back("/usr/bin/python3");
  return candidates;
}

// Two digits make one byte, so "4233" gives "B3"; a single digit left at the end is ignored. stoi
// throws when a pair does not start with a hex digit.
std::string from_hex(const std::string& hex) {
  std::string bytes;
  for (size_t at = 0; at + 1 < hex.size(); at += 2)
    bytes += static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16));
  return bytes;
}

std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  // getline gives no field after a closing tab, so an empty last value would be lost: "title" and
  // a tab must give two fields, the second empty.
  if (!line.empty() && line.back() == '\t') fields.emplace_back();
  return fields;
}

// Fields are the word cell, the reference, the kind, the value in hex, the number format in hex
// and the alignment.
bool read_cell_line(const std::vector<std::string>& fields, XlsxContents& contents) {
  if (fields.size() != 6 || fields[2].size() != 1) return false;
  XlsxCell cell;
  cell.kind = fields[2][0];
  std::string value = from_hex(fields[3]);
  if (cell.kind == 'n') {
    auto [end, fault] = std::from_chars(value.data(), value.data() + value.size(), cell.number);
    // The number must use up the whole value; "1.5x" is refused rather than read as 1.5.
    if (fault != std::errc() || end != value.data() + value.size()) return false;
  } else {
    cell.text = value;
  }
  cell.numberFormat = from_hex(fields[4]);
  cell.alignment = fields[5];
  contents.cells[fields[1]] = cell;
  return true;
}

// Columns count from 1 with the last one included, while widths is indexed from 0. The bounds keep
// a range that reaches past column 256 inside the array: 2 to 16384 fills indexes 1 to 255.
bool read_width_line(const std::vector<std::string>& fields, XlsxContents& contents) {
  if (fields.size() != 4) return false;
  int first = std::stoi(fields[1]);
  int last = std::stoi(fields[2]);
  double width = std::stod(fields[3]);
  for (int column = first; column <= last && column <= 256; ++column)
    if (column >= 1) contents.widths[column - 1] = width;
  return true;
}

// A "page" line: its four fields after the kind, with blanks between.
bool read_page_line(const std::vector<std::string>& fields, XlsxLook& look) {
  if (fields.size() != 5) return false;
  look.page = fields[1] + " " + fields[2] + " " + fields[3] + " " + fields[4];
  return true;
}

// A "bold", "freeze", "filter", "title", "sheets", "repeat", "header",
// "footer" or "page" line.
bool read_look_line(const std::vector<std::string>& fields, XlsxLook& look) {
  // Has to come before the size check, since a page line has five fields and the other kinds have
  // two.
  if (!fields.empty() && fields[0] == "page") return read_page_line(fields, look);
  if (fields.size() != 2) return false;
  const std::string& kind = fields[0];
  if (kind == "bold") look.boldCells.insert(fields[1]);
  else if (kind == "freeze") look.frozenAt = fields[1];
  else if (kind == "filter") look.autofilter = fields[1];
  else if (kind == "title") look.title = from_hex(fields[1]);
  else if (kind == "sheets")
    look.sheets = std::stoi(fields[1]);
  else if (kind == "repeat")
    look.repeatedRows = fields[1];
  else if (kind == "header")
    look.header = from_hex(fields[1]);
  else if (kind == "footer")
    look.footer = from_hex(fields[1]);
  else return false;
  return true;
}

}  // namespace

const std::string& openpyxl_python() {
  // The static runs the search on the first call only; later calls return the same string without
  // starting a process.
  static const std::string found = [] {
    for (const std::string& candidate : python_candidates())
      if (access(candidate.c_str(), X_OK) == 0 &&
          run_process("/bin/sh", {"-c", "'" + candidate + "' -c 'import openpyxl' 2>/dev/null"}).status == 0)
        return candidate;
    return std::string();
  }();
  return found;
}

bool read_xlsx(const std::string& path, XlsxContents& contents, std::string& error, XlsxLook* look, int sheet) {
  // Cleared first, so nothing from an earlier read remains. After a false return the contents may
  // be partly filled.
  contents = XlsxContents{};
  XlsxLook ignored;
  // Always refers to a real XlsxLook, so the line parsers need no null check when the caller
  // passes no look.
  XlsxLook& shown = look ? *look : ignored;
  shown = XlsxLook{};
  ProcessResult result = run_process(openpyxl_python(), {kReaderScript, path, std::to_string(sheet)});
  if (result.status != 0) return error = "openpyxl could not read " + path, false;
  std::stringstream lines(result.output);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields = fields_of(line);
    // A cell or width line that its own parser refuses falls through to read_look_line, which
    // knows neither kind and refuses it too.
    bool read = !fields.empty() && ((fields[0] == "cell" && read_cell_line(fields, contents)) ||
                                    (fields[0] == "width" && read_width_line(fields, contents)) ||
                                    read_look_line(fields, shown));
    if (!read) return error = "unexpected reader line: " + line, false;
  }
  return true;
}
