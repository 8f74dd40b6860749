#include "xlsx/worksheet_migration.h"

#include <algorithm>

#include "platform/binary_file.h"
#include "worksheet/little_endian.h"
#include "worksheet/worksheet_format.h"

namespace {

constexpr size_t kWindowGlobalFormat = 4;  // WINDOW1 data offsets
constexpr size_t kWindowGlobalWidth = 6;

const unsigned char* bytes_of(const std::string& data) { return reinterpret_cast<const unsigned char*>(data.data()); }

bool is_look_record(uint16_t type) {
  return type == wj2::kBof || type == wj2::kEof || type == wj2::kRange || type == wj2::kWindow1 ||
         type == wj2::kColumnWidth;
}

void read_window(const std::string& data, SheetLook& look) {
  if (data.size() < kWindowGlobalWidth + 2) return;
  look.globalFormat = bytes_of(data)[kWindowGlobalFormat];
  uint16_t width = Get16(bytes_of(data) + kWindowGlobalWidth);
  if (width > 0 && width <= 0xFF) look.defaultWidth = static_cast<uint8_t>(width);
}

bool read_column_width(const WorksheetRecord& record, SheetLook& look, std::string& error) {
  const std::string& data = record.data;
  std::string where = "COLW1 at offset " + std::to_string(record.offset);
  if (data.size() < wj2::kColumnWidthSize) return error = where + " is shorter than 3 bytes", false;
  uint16_t column = Get16(bytes_of(data));
  if (column >= wj2::kColumns) return error = where + " names a column past IV", false;
  look.widths[column] = bytes_of(data)[2];
  return true;
}

// The cells of the records, decoded, in sheet order; the last of duplicates.
bool sorted_cells(const std::vector<WorksheetRecord>& records, std::vector<DecodedCell>& cells, std::string& error) {
  for (const WorksheetRecord& record : records) {
    if (!is_cell_record(record.type)) continue;
    DecodedCell cell;
    if (!decode_cell(record, cell, error))
      return error = "cell record at offset " + std::to_string(record.offset) + ": " + error, false;
    cells.push_back(std::move(cell));
  }
  auto before = [](const DecodedCell& a, const DecodedCell& b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
  };
  std::stable_sort(cells.begin(), cells.end(), before);
  // Keep the last of each run of equal places.
  auto same = [](const DecodedCell& a, const DecodedCell& b) { return a.row == b.row && a.column == b.column; };
  std::reverse(cells.begin(), cells.end());
  cells.erase(std::unique(cells.begin(), cells.end(), same), cells.end());
  std::reverse(cells.begin(), cells.end());
  return true;
}

int write_cell(const DecodedCell& cell, CellSink& sink) {
  auto column = static_cast<int16_t>(cell.column);
  switch (cell.kind) {
    case CellKind::Blank: return sink.write_blank(cell.row, column, cell.format);
    case CellKind::Integer:
      return sink.write_integer(cell.row, column, static_cast<int16_t>(cell.value), cell.format);
    case CellKind::Number: return sink.write_number(cell.row, column, cell.value, cell.format);
    case CellKind::Label: return sink.write_label(cell.row, column, cell.text, cell.prefix);
    case CellKind::None: break;
  }
  return -1;
}

}  // namespace

bool read_sheet_look(const std::vector<WorksheetRecord>& records, SheetLook& look, std::string& error) {
  look = SheetLook{};
  for (const WorksheetRecord& record : records) {
    if (record.type == wj2::kWindow1) read_window(record.data, look);
    if (record.type == wj2::kColumnWidth && !read_column_width(record, look, error)) return false;
  }
  return true;
}

bool copy_cells(const std::vector<WorksheetRecord>& records, CellSink& sink, MigrationCounts& counts,
                std::string& error) {
  counts = MigrationCounts{};
  for (const WorksheetRecord& record : records)
    if (!is_cell_record(record.type) && !is_look_record(record.type)) ++counts.otherRecords;
  std::vector<DecodedCell> cells;
  if (!sorted_cells(records, cells, error)) return false;
  for (const DecodedCell& cell : cells) {
    if (write_cell(cell, sink) != 0)
      return error = "the sheet refused the cell " + cell_address(cell.column, cell.row), false;
    ++counts.cells;
  }
  return true;
}

bool convert_worksheet_to_xlsx(const std::string& inputPath, const std::string& outputPath, MigrationCounts& counts,
                               std::string& error) {
  // Writing the workbook over the worksheet it comes from would destroy it.
  if (same_file(inputPath, outputPath)) return error = "the output is the worksheet itself", false;
  std::vector<WorksheetRecord> records;
  SheetLook look;
  if (!read_worksheet_file(inputPath, records, error) || !read_sheet_look(records, look, error)) return false;
  XlsxSheet sheet;
  if (!sheet.create(outputPath, look.globalFormat) || !sheet.set_column_widths(look.widths, look.defaultWidth))
    return error = "cannot start the workbook " + outputPath, false;
  if (!copy_cells(records, sheet, counts, error)) return false;
  if (!sheet.close()) return error = "cannot write " + outputPath, false;
  return true;
}
