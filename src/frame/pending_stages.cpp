// Stages of the program that are not built yet: each one fails clearly.
#include "convert/gaiji_table.h"
#include "definition/parameter_reader.h"
#include "platform/console.h"
#include "run/row_assembly.h"
#include "run/run_loop.h"
#include "tools/record_dump.h"
#include "worksheet/range_rewrite.h"

namespace {
int not_available(const char* what) {
  SAY("エラー：%sはまだ使えません\n", what);
  return -1;
}
}  // namespace

// convert_files takes any nonzero result as failure, so a conversion ends at this call, before the
// widths are derived or the gaiji table is loaded.
int read_parameter_file(const char*, ConversionDefinition&, ColumnWidths&, WorkBuffer&) {
  return not_available("parameter file reader");
}
// The caller tests for a negative result, which not_available supplies; record_dump below relies
// on the same, giving exit status 255.
int load_gaiji(const std::string&, GaijiTable&) { return not_available("gaiji loader"); }
int rewrite_range(WorkBuffer&, const char*, int16_t, int32_t) { return not_available("range rewrite"); }
int record_dump(int, char**, WorkBuffer&) { return not_available("record dump"); }
