#include "tools/worksheet_listing.h"

#include <cmath>
#include <map>
#include <utility>

#include "platform/cp932.h"

namespace {

using Position = std::pair<int, int>;  // row, column

std::string csv_field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string cell_field(const DecodedCell& cell) {
  switch (cell.kind) {
    case CellKind::Label: return csv_field(cp932::to_utf8(cell.text));
    case CellKind::Integer:
    case CellKind::Number: return number_field(cell.value);
    default: return "";
  }
}

// The CSV of the fields by position: rows 1.., columns A.. up to the last.
std::string csv_lines(const std::map<Position, std::string>& fields, int lastColumn) {
  std::string csv;
  if (fields.empty()) return csv;
  auto next = fields.begin();
  int lastRow = fields.rbegin()->first.first;
  for (int row = 0; row <= lastRow; ++row) {
    for (int column = 0; column <= lastColumn; ++column) {
      if (column > 0) csv += ',';
      if (next != fields.end() && next->first == Position{row, column}) csv += (next++)->second;
    }
    csv += '\n';
  }
  return csv;
}

}  // namespace

std::string number_field(double value) {
  if (value == 0.0) return "0";  // also -0
  char text[40];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

bool cells_as_csv(const std::vector<WorksheetRecord>& records, std::string& csv, std::string& error) {
  std::map<Position, std::string> fields;  // a later cell at the same place wins, as on loading
  int lastColumn = 0;
  for (const WorksheetRecord& record : records) {
    if (!is_cell_record(record.type)) continue;
    DecodedCell cell;
    if (!decode_cell(record, cell, error)) {
      error = "offset " + std::to_string(record.offset) + ": " + error;
      return false;
    }
    fields[{cell.row, cell.column}] = cell_field(cell);
    if (cell.column > lastColumn) lastColumn = cell.column;
  }
  csv = csv_lines(fields, lastColumn);
  return true;
}

std::string records_listing(const std::vector<WorksheetRecord>& records) {
  std::string listing;
  for (const WorksheetRecord& record : records) {
    char offset[16];
    std::snprintf(offset, sizeof offset, "%06zx ", record.offset);
    listing += offset + cp932::to_utf8(describe_record(record)) + "\n";
  }
  return listing;
}

int list_worksheet(const std::string& path, bool records, std::FILE* out, std::FILE* err) {
  std::vector<WorksheetRecord> all;
  std::string error;
  bool whole = read_worksheet_file(path, all, error);
  std::string text;
  if (records) {
    text = records_listing(all);
  } else if (whole && !cells_as_csv(all, text, error)) {
    whole = false;
  }
  if (whole || records) std::fwrite(text.data(), 1, text.size(), out);
  if (whole) return 0;
  std::fprintf(err, "wj2cat: %s: %s\n", path.c_str(), error.c_str());
  return 1;
}
