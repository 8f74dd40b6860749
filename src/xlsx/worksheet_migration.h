// Turning an existing WJ2 worksheet (this program's, or any with the
// Japanese cell layout) into an XLSX workbook with the same cells, formats
// and column widths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "definition/conversion_definition.h"
#include "sheet/cell_sink.h"
#include "wj2/worksheet_reader.h"
#include "xlsx/xlsx_sheet.h"

// What the records besides the cells say about how the sheet looks.
struct SheetLook {
  ColumnWidths widths{};                              // COLW1 widths; 0 = none
  uint8_t defaultWidth = xlsx::kDefaultColumnWidth;   // WINDOW1's global column width
  uint8_t globalFormat = xlsx::kGeneralFormat;        // WINDOW1's global cell format
};

struct MigrationCounts {
  size_t cells = 0;         // cells written
  size_t otherRecords = 0;  // records of kinds that carry no cell or look here (formulas, names, ...)
};

// The next two are the steps convert_worksheet_to_xlsx takes as it reads the
// file, over records held in memory: the seam its tests go through.

// Reads the column widths and the WINDOW1 defaults of a worksheet. Fails
// with a reason when a COLW1 record is shorter than 3 bytes or names a
// column past IV.
bool read_sheet_look(const std::vector<WorksheetRecord>& records, SheetLook& look, std::string& error);

// Writes every cell of the worksheet to sink, by row and then by column
// (a worksheet may hold them in any order; of two records for one cell the
// later counts). Fails with a reason at a malformed cell record or a cell
// the sink refuses, before anything is written to the sink in the first case.
bool copy_cells(const std::vector<WorksheetRecord>& records, CellSink& sink, MigrationCounts& counts,
                std::string& error);

// Reads the worksheet at inputPath strictly and writes it as an XLSX
// workbook to outputPath, all or nothing (see FileReplacement): a file at
// outputPath is replaced only by the whole workbook. Fails with a reason,
// leaving outputPath as it was, when the output is the input file itself,
// another run is writing it, it is a directory, FIFO or device, the
// worksheet is malformed or the workbook cannot be written.
[[nodiscard]] bool convert_worksheet_to_xlsx(const std::string& inputPath, const std::string& outputPath, MigrationCounts& counts,
                               std::string& error);
