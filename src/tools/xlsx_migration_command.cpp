/*
 * Runs one worksheet conversion and turns its outcome into messages on err and an exit status.
 */
#include "tools/xlsx_migration_command.h"

#include <string>

#include "xlsx/worksheet_migration.h"

int migrate_to_xlsx(const char* inputPath, const char* outputPath, std::FILE* err) {
  MigrationCounts counts;
  std::string error;
  if (!convert_worksheet_to_xlsx(inputPath, outputPath, counts, error)) {
    std::fprintf(err, "wj2cat: %s: %s\n", inputPath, error.c_str());
    return 1;
  }
  // Left-out records are only worth a note: the status stays 0.
  if (counts.otherRecords > 0)
    std::fprintf(err, "wj2cat: %s: %zu records that are not cells (formulas, names, ...) were left out\n", inputPath,
                 counts.otherRecords);
  return 0;
}
