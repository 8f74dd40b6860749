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

void fill_default_widths(const ConversionDefinition&, ColumnWidths&) {}
int run_conversion(const char*, const char*, const char*, ProgramState&, int16_t&) {
  return not_available("conversion run");
}
