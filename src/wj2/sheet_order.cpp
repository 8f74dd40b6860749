/*
 * Delivers decoded cells by row and then by column from a source that may hold them in any order.
 * survey_cells reads everything once, and visit_cells_in_order relies on its result, so it must
 * come second and on the same source. Cells already in order are passed straight through.
 * Otherwise the rows are taken in bands: one full reading notes the offsets of a band's cells,
 * which are then fetched one by one. The index keeps its size from band to band, which bounds the
 * memory.
 */
#include "wj2/sheet_order.h"

#include <algorithm>
#include <vector>

#include "wj2/worksheet_format.h"

namespace {

// Cells out of order are gathered band by band: one reading of the file
// notes, for every cell of a band of rows, where its last record lies.
constexpr size_t kBandIndexBytes = 2u << 20;
// 2 MiB / (256 columns * 8 bytes) = 1024 rows. With a last row of 2500 there are three bands,
// starting at rows 0, 1024 and 2048.
constexpr int kBandRows = static_cast<int>(kBandIndexBytes / (wj2::kColumns * sizeof(int64_t)));
// Zero would not do, as it is a valid offset.
constexpr int64_t kNoRecord = -1;

// Row 2, column 3 gives 2 * 256 + 3 = 515, so comparing places compares rows first and columns
// second.
int32_t place_of(const DecodedCell& cell) { return int32_t{cell.row} * wj2::kColumns + cell.column; }

bool fail(std::string& error, const std::string& reason) {
  error = reason;
  return false;
}

// Reads source again from its start and hands every cell, with its record,
// to take; false when a read or take fails.
using CellTake = std::function<bool(const WorksheetRecord& record, const DecodedCell& cell, std::string& error)>;
bool each_cell(RecordSource& source, const CellTake& take, std::string& error) {
  if (!source.rewind()) return fail(error, "cannot read the worksheet again");
  WorksheetRecord record;
  DecodedCell cell;
  for (;;) {
    RecordSource::Next next = source.next(record, error);
    if (next == RecordSource::Next::End) return true;
    if (next == RecordSource::Next::Fault) return false;
    if (!is_cell_record(record.type)) continue;
    if (!decode_cell(record, cell, error) || !take(record, cell, error)) return false;
  }
}

// Notes where the last record of each cell in the band of rows from first
// lies.
bool index_band(RecordSource& source, int first, std::vector<int64_t>& index, std::string& error) {
  // The same index serves every band, so the offsets of the band before must go.
  std::fill(index.begin(), index.end(), kNoRecord);
  auto note = [&](const WorksheetRecord& record, const DecodedCell& cell, std::string&) {
    int row = cell.row - first;
    // Cells of other bands are passed over. In the band from row 1024, row 1030 becomes 6. A later
    // record for the same cell overwrites the offset, which is how the last one counts.
    if (row >= 0 && row < kBandRows)
      index[static_cast<size_t>(row * wj2::kColumns + cell.column)] = static_cast<int64_t>(record.offset);
    return true;
  };
  return each_cell(source, note, error);
}

bool visit_band(RecordSource& source, const std::vector<int64_t>& index, const CellVisitor& visit, std::string& error) {
  WorksheetRecord record;
  DecodedCell cell;
  // The slots run by row and then by column, so going through them from front to back gives sheet
  // order wherever the records lie.
  for (int64_t offset : index) {
    if (offset == kNoRecord) continue;
    if (!source.read_at(static_cast<size_t>(offset), record)) return fail(error, "cannot read the worksheet again");
    if (!decode_cell(record, cell, error) || !visit(cell, error)) return false;
  }
  return true;
}

}  // namespace

void CellSurvey::add(const DecodedCell& cell) {
  // Equal places count as out of order too, so a sheet with a repeated cell goes through the
  // index, which drops the earlier record. Starting from -1 lets a first cell at place 0 pass.
  if (place_of(cell) <= previousPlace) inSheetOrder = false;
  previousPlace = place_of(cell);
  lastRow = std::max(lastRow, cell.row);
  lastColumn = std::max(lastColumn, cell.column);
  anyCell = true;
}

bool survey_cells(RecordSource& source, CellSurvey& survey, const std::string& cellWhere, std::string& error,
                  const RecordCheck& check) {
  survey = CellSurvey{};
  if (!source.rewind()) return fail(error, "cannot read the worksheet");
  // These faults are held back until the source is read to its end, because a Fault of the source
  // itself outranks them.
  std::string checkFault, cellFault;
  WorksheetRecord record;
  DecodedCell cell;
  for (;;) {
    RecordSource::Next next = source.next(record, error);
    if (next == RecordSource::Next::Fault) return false;
    if (next == RecordSource::Next::End) break;
    std::string fault;
    // After its first fault check is not called again. It must give a reason with its false, as an
    // empty one counts as no fault.
    if (check && checkFault.empty() && !check(record, fault)) checkFault = fault;
    if (!is_cell_record(record.type)) continue;
    if (decode_cell(record, cell, fault))
      survey.add(cell);
    else if (cellFault.empty())
      cellFault = cellWhere + std::to_string(record.offset) + ": " + fault;
  }
  error = !checkFault.empty() ? checkFault : cellFault;
  return error.empty();
}

bool visit_cells_in_order(RecordSource& source, const CellSurvey& survey, const CellVisitor& visit,
                          std::string& error) {
  // A survey that found no cells also comes this way, as inSheetOrder starts out true.
  if (survey.inSheetOrder) {
    auto pass = [&visit](const WorksheetRecord&, const DecodedCell& cell, std::string& reason) {
      return visit(cell, reason);
    };
    return each_cell(source, pass, error);
  }
  std::vector<int64_t> index(static_cast<size_t>(kBandRows) * wj2::kColumns);
  for (int first = 0; first <= survey.lastRow; first += kBandRows) {
    if (!index_band(source, first, index, error) || !visit_band(source, index, visit, error)) return false;
  }
  return true;
}
