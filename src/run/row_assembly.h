// Row assembly: one input record becomes one worksheet row of header cells
// and field cells; and the default column widths of those cells.
#pragma once

#include <cstdint>
#include <string>

#include "convert/gaiji_table.h"
#include "convert/host_code_page.h"
#include "definition/conversion_definition.h"
#include "platform/work_buffer.h"
#include "run/header_values.h"
#include "run/output_area.h"
#include "run/row_cells.h"
#include "run/row_plan.h"
#include "run/run_warnings.h"
#include "sheet/cell_writers.h"

// A fixed-length record holds every field of its layout.
inline constexpr long kWholeRecord = -1;

// What a row is written with: the definition, the gaiji table for J
// fields, the cell writers, the cursor that the row moves, the host code
// page of the text fields, the length of the record in hand, where the
// cells that stand in for what could not be converted are counted (none:
// not counted), the header items' values (none: all empty); and the plans
// of the layouts written so far (the definition may not change meanwhile)
// and the cells of the row in hand.
struct RowContext {
  const ConversionDefinition& definition;
  const GaijiTable& gaijiTable;
  CellOutput& cells;
  SheetCursor& cursor;
  const HostCodePage* codePage = nullptr;  // E and J fields in this host code page; none: kana EBCDIC, JEF
  long recordLength = kWholeRecord;        // bytes of the record in hand, when records vary in length
  RunWarnings* warnings = nullptr;
  const HeaderValues* headers = nullptr;
  const OutputArea* area = nullptr;  // where the rows start; none: LOCATE as given
  long recordNumber = 0;             // RECNO: the record's position in the input, from 1
  RowPlans plans{};
  RowCells row{};

  TextTables tables() const { return {gaijiTable, codePage}; }
  int16_t first_column() const { return area ? area->column : definition.locateColumn; }
};

// The sink's number of rows in full-width digits (console form), as the row-limit
// messages show it: ８１９２ for a worksheet, １０４８５７６ for the TITLE
// rows of an XLSX workbook, ２１４７４８３６４７ for its data rows (on as
// many sheets as they take) and for a CSV file.
std::string row_count_text(const CellSink& sink);

// Writes one text (a TITLE heading's piece) as a label cell (E, J, K) or as
// a number cell that reads the text (N, P, Z, B, U) at the cursor and
// advances its column, also when the writer suppressed the cell; S writes
// nothing and takes no column. text is changed in place.
// Returns 0, or -1 after a message (unknown type, a column past IV, a
// failed cell).
int write_field_cell(char typeLetter, char formatLetter, char* text, uint8_t decimals, CellOutput& cells,
                     SheetCursor& cursor);

// Writes the row of one record in the cursor row, from the area's column, every
// field read by read_field and its cell decided by decide_value_cell: the
// header items' values (withHeaders false leaves their columns empty), then
// every field of layouts[layoutIndex]. A record of recordLength bytes gives
// no cell for a field that starts at or past its end (the column stays
// empty); a text field that its end cuts is read from the bytes there. A Z
// or P value that is no number, and a number field that the record's end
// cuts, become a label of their bytes in hexadecimal, right-aligned like
// the numbers of its column unless its format letter is L or C. Fails
// before writing anything when the cursor row is past the sheet's rows (8192
// in a worksheet; an XLSX workbook goes on in more sheets). The caller moves the row down
// after a success. Returns 0, or -1 after a message.
[[nodiscard]] int write_row(const WorkBuffer& record, int layoutIndex, bool withHeaders, RowContext& context);

// The default width of a value of length bytes and this type letter (upper
// case only): E J K length, N Z Y length + 1, M T length (the sign byte's
// column takes the sign), P twice the length, B U the digits of the
// field's largest value + 1, H I 12 for a short float and 20 for a long
// one, at most the 240 characters a
// column can have. Any other letter prints its message and
// gives length.
int default_column_width(int length, char typeLetter);

// Gives every still unset column that a header item or a non-S field of the
// main layout occupies, from locateColumn on, its default width.
void fill_default_widths(const ConversionDefinition& definition, ColumnWidths& columnWidths);

// Prints the message for cells that would go past column IV.
void say_past_last_column();
