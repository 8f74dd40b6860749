/*
 * Turns a WJ2 worksheet into an XLSX workbook in two passes over its records. The survey comes
 * first, with take_record noting the look of the sheet and counting the records that are not
 * carried over; write_cells then hands the cells to a CellSink in sheet order. The look has to be
 * complete before the sheet is created, because the global format and column widths are given to
 * it ahead of the cells. Output goes through a FileReplacement, claimed before the input is opened
 * and committed last. read_sheet_look and copy_cells do parts of this for records already in
 * memory.
 */
#include "xlsx/worksheet_migration.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/binary_file.h"
#include "platform/file_replacement.h"
#include "wj2/little_endian.h"
#include "wj2/record_source.h"
#include "wj2/sheet_order.h"
#include "wj2/worksheet_format.h"

namespace {

constexpr size_t kWindowGlobalFormat = 4;  // WINDOW1 data offsets
constexpr size_t kWindowGlobalWidth = 6;

const unsigned char* bytes_of(const std::string& data) { return reinterpret_cast<const unsigned char*>(data.data()); }

bool is_look_record(uint16_t type) {
  return type == wj2::kBof || type == wj2::kEof || type == wj2::kRange || type == wj2::kWindow1 ||
         type == wj2::kColumnWidth;
}

void read_window(const std::string& data, SheetLook& look) {
  // A WINDOW1 too short to hold both fields is no error; look keeps what it had.
  if (data.size() < kWindowGlobalWidth + 2) return;
  look.globalFormat = bytes_of(data)[kWindowGlobalFormat];
  uint16_t width = Get16(bytes_of(data) + kWindowGlobalWidth);
  // A width of 0 or above 255 is ignored rather than cut to its low byte, which would turn 300
  // into 44.
  if (width > 0 && width <= 0xFF) look.defaultWidth = static_cast<uint8_t>(width);
}

bool read_column_width(const WorksheetRecord& record, SheetLook& look, std::string& error) {
  const std::string& data = record.data;
  std::string where = "COLW1 at offset " + std::to_string(record.offset);
  // The comma expression fills error and then yields false, a form used for failures throughout
  // this code.
  if (data.size() < wj2::kColumnWidthSize) return error = where + " is shorter than 3 bytes", false;
  uint16_t column = Get16(bytes_of(data));
  // Must stand before the assignment, since column indexes look.widths. When a column has several
  // COLW1 records, the last one counts.
  if (column >= wj2::kColumns) return error = where + " names a column past IV", false;
  look.widths[column] = bytes_of(data)[2];
  return true;
}

// Passes on the sink's result, where anything but 0 means refusal; a cell of kind None gives -1. A
// label goes out with its prefix instead of its format byte.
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

// Notes what a record says about the look of the sheet, and counts the
// records that are neither cells nor look.
bool take_record(const WorksheetRecord& record, SheetLook& look, MigrationCounts& counts, std::string& error) {
  if (record.type == wj2::kWindow1) read_window(record.data, look);
  if (record.type == wj2::kColumnWidth) return read_column_width(record, look, error);
  // Cells are not counted here but in write_cells, once the sink has taken them.
  if (!is_cell_record(record.type) && !is_look_record(record.type)) ++counts.otherRecords;
  return true;
}

// Writes the cells of a surveyed source to sink in sheet order.
bool write_cells(RecordSource& source, const CellSurvey& survey, CellSink& sink, MigrationCounts& counts,
                 std::string& error) {
  auto write = [&](const DecodedCell& cell, std::string& reason) {
    // The count rises only after the sink accepts, so after a failure counts.cells tells how many
    // cells went through.
    if (write_cell(cell, sink) != 0)
      return reason = "the sheet refused the cell " + cell_address(cell.column, cell.row), false;
    ++counts.cells;
    return true;
  };
  return visit_cells_in_order(source, survey, write, error);
}

const char kCellWhere[] = "cell record at offset ";

// Locks the workbook's name for the run; only a regular file there (or a
// link to one) is replaced, when the workbook is written in full.
bool claim_workbook(const std::string& path, FileReplacement& replacement, std::string& error) {
  switch (replacement.claim(path, true)) {
    case FileReplacement::Claim::Taken: return true;
    case FileReplacement::Claim::Busy: return error = "another run is writing " + path, false;
    case FileReplacement::Claim::NotRegular: return error = "the output " + path + " is not a regular file", false;
    case FileReplacement::Claim::Foreign:
      return error = "the lock " + replacement.lock_name() + " of another user's stands beside " + path +
                     "; remove it when no run is going on",
             false;
    case FileReplacement::Claim::Refused:
      return error = "the intent record " + replacement.recovery_report().record + " beside " + path +
                     " was not written by this user's run; it is not obeyed",
             false;
    // These have no message of their own and share the one after the switch, which adds the text
    // of errno.
    case FileReplacement::Claim::Link:
    case FileReplacement::Claim::Unknown:
    case FileReplacement::Claim::Failed: break;
  }
  return error = "cannot write " + path + ": " + std::strerror(errno), false;
}

}  // namespace

bool read_sheet_look(const std::vector<WorksheetRecord>& records, SheetLook& look, std::string& error) {
  // Starts from the defaults, so nothing of an earlier sheet stays in look; after a failure it
  // holds what the records before the bad one said.
  look = SheetLook{};
  MigrationCounts counts;
  for (const WorksheetRecord& record : records)
    if (!take_record(record, look, counts, error)) return false;
  return true;
}

bool copy_cells(const std::vector<WorksheetRecord>& records, CellSink& sink, MigrationCounts& counts,
                std::string& error) {
  counts = MigrationCounts{};
  SheetLook look;
  // Only the count of other records is wanted: the look is dropped and the result ignored, so a
  // malformed COLW1 does not stop the copying.
  for (const WorksheetRecord& record : records) take_record(record, look, counts, error);
  RecordList source(records);
  CellSurvey survey;
  // The survey must succeed before the first cell is written, so a failed one leaves the sink
  // untouched.
  return survey_cells(source, survey, kCellWhere, error) && write_cells(source, survey, sink, counts, error);
}

bool convert_worksheet_to_xlsx(const std::string& inputPath, const std::string& outputPath, MigrationCounts& counts,
                               std::string& error) {
  // Writing the workbook over the worksheet it comes from would destroy it.
  if (same_file(inputPath, outputPath)) return error = "the output is the worksheet itself", false;
  // Declared before sheet, and therefore destroyed after it.
  FileReplacement replacement;
  if (!claim_workbook(outputPath, replacement, error)) return false;
  WorksheetFileRecords source;
  SheetLook look;
  CellSurvey survey;
  counts = MigrationCounts{};
  auto check = [&](const WorksheetRecord& record, std::string& reason) {
    return take_record(record, look, counts, reason);
  };
  // Runs before replacement.begin(), so a worksheet that cannot be read or surveyed ends the run
  // before a workbook is started.
  if (!source.open(inputPath, error) || !survey_cells(source, survey, kCellWhere, error, check)) return false;
  XlsxSheet sheet;
  if (!replacement.begin())
    return error = "cannot start the workbook " + outputPath + ": " + std::strerror(errno), false;
  if (!sheet.create(replacement, look.globalFormat, outputPath) ||
      !sheet.set_column_widths(look.widths, look.defaultWidth))
    return error = "cannot start the workbook " + outputPath, false;
  if (!write_cells(source, survey, sheet, counts, error)) {
    // A failed write can surface as a refused cell; the message about the output file then
    // replaces the one naming the cell.
    if (sheet.write_failed()) error = "cannot write " + outputPath;
    return false;
  }
  // commit() runs only when close() has succeeded, so a workbook that could not be finished does
  // not take the place of the old file.
  if (!sheet.close() || !replacement.commit()) return error = "cannot write " + outputPath, false;
  return true;
}
