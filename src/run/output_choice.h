// The one place that picks the output's file format, by the output's name.
#pragma once

#include <memory>

#include "platform/work_buffer.h"
#include "sheet/sheet_output.h"

// The output for path: an XLSX workbook for a name ending in .xlsx, a CSV
// file for one ending in .csv (any case), else the WJ2 worksheet. workBuffer is lent to an output that reads
// an existing file back.
// csvFormulaSafe: a CSV's labels that would start a formula get an apostrophe.
std::unique_ptr<SheetOutput> make_sheet_output(const char* path, WorkBuffer& workBuffer, bool csvFormulaSafe = false);
