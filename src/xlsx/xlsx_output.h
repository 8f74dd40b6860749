// Choosing and opening an XLSX workbook as the output of a conversion: an
// output file name ending in .xlsx (in any case) gets a workbook instead of
// a WJ2 worksheet.
#pragma once

#include "definition/conversion_definition.h"
#include "xlsx/xlsx_sheet.h"

// True when path ends in ".xlsx", in any case.
bool is_xlsx_path(const char* path);

// Opens the workbook at path into sheet, as open_output does a worksheet:
// a missing file is created; an existing one is overwritten on WRITE=O,
// or as the user answers when WRITE is not given. A workbook cannot be
// appended to: WRITE=A (or the answer A) on an existing file is refused and
// the file left as it was. The file is created (emptied) here, so that a
// path that cannot be written is reported before the run, and filled when
// the sheet is closed. Returns kOpenNew, or -1 after a message.
int open_xlsx_output(const char* path, ConversionDefinition& definition, XlsxSheet& sheet);
