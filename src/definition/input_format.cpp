#include "definition/input_format.h"

#include <string>
#include <string_view>

#include "definition/letters.h"
#include "definition/value_scan.h"
#include "platform/console.h"
#include "platform/iconv_names.h"

namespace {

struct RecordFormatName {
  std::string_view name;
  RecordFormat format;
};

constexpr RecordFormatName kRecordFormats[] = {
    {"F", RecordFormat::Fixed},
    {"FB", RecordFormat::Fixed},  // blocking leaves nothing in a binary transfer
    {"V", RecordFormat::Variable},
    {"VB", RecordFormat::VariableBlocked},
    {"L", RecordFormat::Lines},
};

}  // namespace

int parse_recfm(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition) {
  std::string_view word;
  ValueScanner scanner(value);
  if (scanner.read_word(word)) {
    std::string upper(word);
    for (char& letter : upper) letter = to_upper_ascii(letter);
    for (const RecordFormatName& known : kRecordFormats) {
      if (known.name != upper) continue;
      definition.recordFormat = known.format;
      return 0;
    }
  }
  SAY("%s(%5d):RECFMの値に誤りがあります  (F, V, VB, L)\n", fileName, fileLineNumber);
  return -1;
}

int parse_codepage(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition) {
  std::string_view word;
  ValueScanner scanner(value);
  if (scanner.read_word(word) && iconv_converts_to_cp932(std::string(word))) {
    definition.codePage = word;
    return 0;
  }
  SAY("%s(%5d):CODEPAGEの値に誤りがあります  (IBM-930, IBM-939, IBM-1390, IBM-1399)\n", fileName, fileLineNumber);
  return -1;
}
