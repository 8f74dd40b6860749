/*
 * Tests the path for XLSX, then for CSV, and falls back to WJ2, the one output that is given
 * workBuffer.
 */
#include "run/output_choice.h"

#include "csv/csv_output.h"
#include "wj2/wj2_output.h"
#include "xlsx/xlsx_output.h"

std::unique_ptr<SheetOutput> make_sheet_output(const char* path, WorkBuffer& workBuffer, bool csvFormulaSafe) {
  if (is_xlsx_path(path)) return std::make_unique<XlsxOutput>();
  if (is_csv_path(path)) return std::make_unique<CsvOutput>(csvFormulaSafe);
  return std::make_unique<Wj2Output>(workBuffer);
}
