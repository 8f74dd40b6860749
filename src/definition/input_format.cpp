#include "definition/input_format.h"

#include <string>
#include <string_view>

#include "definition/letters.h"
#include "definition/setting_place.h"
#include "definition/value_scan.h"
#include "platform/ascii.h"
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

// The host code pages of mixed Japanese EBCDIC that E and J fields may be
// written in: the names the message lists, in any case. Other iconv names
// (UTF-8, UTF-16, "//IGNORE" suffixes) are no host code page.
constexpr std::string_view kHostCodePages[] = {"IBM-930", "IBM-939", "IBM-1390", "IBM-1399"};

bool is_host_code_page(std::string_view name) {
  for (std::string_view known : kHostCodePages)
    if (equal_ignoring_case(known, name)) return true;
  return false;
}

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
  say_setting_place(fileName, fileLineNumber);
  SAY("RECFMの値に誤りがあります  (F, V, VB, L)\n");
  return -1;
}

int parse_codepage(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition) {
  std::string_view word;
  ValueScanner scanner(value);
  if (scanner.read_word(word) && is_host_code_page(word) && iconv_converts_to_cp932(std::string(word))) {
    definition.codePage = word;
    return 0;
  }
  std::string latin = latin_ebcdic_name(word);
  if (!latin.empty() && iconv_converts_to_cp932(latin)) {
    definition.codePage = latin;
    return 0;
  }
  say_setting_place(fileName, fileLineNumber);
  SAY("CODEPAGEの値に誤りがあります  (IBM-930, IBM-939, IBM-1390, IBM-1399)\n");
  return -1;
}
