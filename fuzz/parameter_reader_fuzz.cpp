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

// The input's bytes handed out like fgets.
class ByteLines : public LineSource {
 public:
  ByteLines(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  size_t read_line(char* buffer, size_t capacity) override {
    size_t length = 0;
    while (length + 1 < capacity && at_ < size_) {
      buffer[length++] = static_cast<char>(data_[at_++]);
      if (buffer[length - 1] == '\n') break;
    }
    buffer[length] = '\0';
    return length;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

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
  ByteLines lines(data, size);
  if (read_parameter_lines(lines, "fuzz.par", *definition, widths, *buffer) != 0) return 0;
  check_layouts(*definition);
  if (check_widest_row(*definition) >= 0) compute_record_length(*definition);
  return 0;
}
