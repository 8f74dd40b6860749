// wj2cat --xlsx: an existing WJ2 worksheet rewritten as an XLSX workbook.
#pragma once

#include <cstdio>

// Converts the worksheet at inputPath into the workbook at outputPath. A
// fault goes to err, naming the worksheet; so does a note when records
// that are not cells (formulas, names, ...) were left out. Returns the exit
// status: 0, or 1 when nothing or not all could be written.
int migrate_to_xlsx(const char* inputPath, const char* outputPath, std::FILE* err);
