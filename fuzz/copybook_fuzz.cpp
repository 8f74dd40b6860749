// cpy2par on arbitrary copybooks: whatever it is given gives a parameter
// file or a fault, never a crash or an overrun, and a file it writes is one
// the converter reads without a fault, its ruler tiling the record. The
// first byte picks the options (free form, ASCII, IEEE floats, RECFM=V).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "cpy2par/cpy2par_command.h"
#include "definition/parameter_reader.h"
#include "fuzz_support.h"

namespace {

CopybookRequest request_of(uint8_t options) {
  CopybookRequest request;
  request.name = "fuzz.cpy";
  request.form = options & 1 ? SourceForm::Free : SourceForm::Fixed;
  request.ascii = (options & 2) != 0;
  request.ieeeFloat = (options & 4) != 0;
  if (options & 8) request.recordFormat = "V";
  return request;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::silence_console();
  static std::FILE* quiet = std::fopen("/dev/null", "w");
  if (size == 0 || !quiet) return 0;
  std::string text;
  std::string source(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (!copybook_parameter_file(source, request_of(data[0]), text, quiet)) return 0;
  auto definition = std::make_unique<ConversionDefinition>();
  auto buffer = std::make_unique<WorkBuffer>();
  ColumnWidths widths{};
  MemoryLines lines(text);
  fuzz::require(read_parameter_lines(lines, "fuzz.par", *definition, widths, *buffer) == 0,
                "the converter reads the file cpy2par writes");
  size_t rulerLength = text.find('\n');
  long fieldBytes = 0;
  for (int i = 0; i < definition->layouts[0].fieldCount; ++i) fieldBytes += definition->layouts[0].fields[i].length;
  fuzz::require(static_cast<size_t>(fieldBytes) == rulerLength, "the ruler's fields tile the record");
  return 0;
}
