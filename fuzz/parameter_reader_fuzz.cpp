// The parameter file reader on arbitrary bytes: whatever a person types or a
// disk garbles gives a definition or messages, never a crash or an overrun.
// A definition that is read must also pass the frame's sums.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "cli/row_extent.h"
#include "definition/parameter_reader.h"
#include "fuzz_support.h"

namespace {

// Every field of a read definition has a length that a field may have.
void check_layouts(const ConversionDefinition& definition) {
  for (const FieldLayout& layout : definition.layouts) {
    fuzz::require(layout.fieldCount >= 0 && layout.fieldCount <= kMaxFieldEntries, "field count in range");
    for (int i = 0; i < layout.fieldCount; ++i) {
      const FieldSpec& field = layout.fields[i];
      fuzz::require(field.length > 0, "field length positive");
      if (field.typeLetter != 'S') fuzz::require(field.length <= kMaxFieldLength, "field length in range");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::silence_console();
  auto definition = std::make_unique<ConversionDefinition>();
  auto buffer = std::make_unique<WorkBuffer>();
  ColumnWidths widths{};
  MemoryLines lines(std::string_view(reinterpret_cast<const char*>(data), size));
  if (read_parameter_lines(lines, "fuzz.par", *definition, widths, *buffer) != 0) return 0;
  check_layouts(*definition);
  if (check_widest_row(*definition) >= 0) compute_record_length(*definition);
  return 0;
}
