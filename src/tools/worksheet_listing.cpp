#include "tools/worksheet_listing.h"

#include <map>
#include <utility>

#include "platform/cp932.h"

namespace {

using Position = std::pair<int, int>;  // row, column

void put_cell(const DecodedCell& cell, CsvRow& row) {
  auto column = static_cast<int16_t>(cell.column);
  switch (cell.kind) {
    case CellKind::Label: row.put_label(column, cell.text); break;
    case CellKind::Integer:
    case CellKind::Number: row.put_number(column, cell.value); break;
    default: row.put_blank(column); break;
  }
}

// The CSV of the cells by position: rows 1.., columns A.. up to the last.
std::string csv_lines(const std::map<Position, DecodedCell>& cells, int lastColumn) {
  std::string csv;
  if (cells.empty()) return csv;
  auto next = cells.begin();
  int lastRow = cells.rbegin()->first.first;
  CsvRow row;
  for (int at = 0; at <= lastRow; ++at) {
    for (; next != cells.end() && next->first.first == at; ++next) put_cell(next->second, row);
    row.append_line(csv, static_cast<int16_t>(lastColumn));
  }
  return csv;
}

}  // namespace

bool cells_as_csv(const std::vector<WorksheetRecord>& records, std::string& csv, std::string& error) {
  std::map<Position, DecodedCell> cells;  // a later cell at the same place wins, as on loading
  int lastColumn = 0;
  for (const WorksheetRecord& record : records) {
    if (!is_cell_record(record.type)) continue;
    DecodedCell cell;
    if (!decode_cell(record, cell, error)) {
      error = "offset " + std::to_string(record.offset) + ": " + error;
      return false;
    }
    if (cell.column > lastColumn) lastColumn = cell.column;
    cells[{cell.row, cell.column}] = std::move(cell);
  }
  csv = csv_lines(cells, lastColumn);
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
