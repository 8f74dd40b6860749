// The cells of a worksheet in sheet order, by row and then by column, in
// memory bounded by a few megabytes however large the file: a worksheet may
// hold its cells in any order (1-2-3 itself saves them column by column),
// and of two records for one cell the later one counts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "wj2/record_source.h"

// What a first reading of the cells found.
struct CellSurvey {
  bool anyCell = false;
  uint16_t lastRow = 0;
  uint16_t lastColumn = 0;
  bool inSheetOrder = true;    // every cell after the one before it, none twice
  int32_t previousPlace = -1;  // row * 256 + column of the cell before
  void add(const DecodedCell& cell);
};

// Called for every record of a survey; false, with the reason in error,
// for a record it finds faulty.
using RecordCheck = std::function<bool(const WorksheetRecord& record, std::string& error)>;

// Reads source from its start and decodes every cell into survey. Fails
// with the reason of the first fault: a fault of the file itself first, then
// one that check found, then a malformed cell (its reason after cellWhere
// and the record's offset).
[[nodiscard]] bool survey_cells(RecordSource& source, CellSurvey& survey, const std::string& cellWhere,
                                std::string& error, const RecordCheck& check = nullptr);

// Called for each cell in sheet order; false, with the reason in error,
// stops the visit.
using CellVisitor = std::function<bool(const DecodedCell& cell, std::string& error)>;

// Hands visit the cells of a surveyed source in sheet order, reading the
// source again as often as that takes. False with the reason when a read
// fails or visit stops.
[[nodiscard]] bool visit_cells_in_order(RecordSource& source, const CellSurvey& survey, const CellVisitor& visit,
                                        std::string& error);
