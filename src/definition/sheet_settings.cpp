/*
 * Turns the text after a keyword's "=" into one member of the definition. Values are tested before
 * anything is stored, so a refused one leaves the earlier setting standing. The letter settings
 * look at the first character alone, in either case, and an empty value fails there because its
 * first character is the terminating NUL.
 */
#include "definition/sheet_settings.h"

#include <cstdint>
#include <string_view>

#include "definition/letters.h"
#include "definition/setting_place.h"
#include "definition/value_scan.h"
#include "platform/console.h"

namespace {

// ZERO, SPACE and DECIMAL accept None, No or just N, which turns the
// keyword's output flag off; the keyword names itself in the message.
int parse_none_setting(const char* keyword, const char* value, const char* fileName, int fileLineNumber,
                       bool& outputFlag) {
  if (to_upper_ascii(value[0]) != 'N') {
    SAY("%s(%5d):%sの指定に誤りがあります\n", fileName, fileLineNumber, keyword);
    return -1;
  }
  // The flag is only ever turned off here; no value turns it back on.
  outputFlag = false;
  return 0;
}

}  // namespace

int parse_page(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition) {
  // Text without digits reads as 0 and is refused, while "12abc" passes as 12. The 64-bit result
  // lets the range test see numbers beyond INT32_MAX before the cast narrows them.
  int64_t pageLength = leading_number(value);
  if (pageLength < 1 || pageLength > INT32_MAX) {
    SAY("%s(%5d):PAGEの値に誤りがあります\n", fileName, fileLineNumber);
    return -1;
  }
  definition.pageLength = static_cast<int32_t>(pageLength);
  return 0;
}

int parse_dir(const char* value, ConversionDefinition& definition) {
  std::string_view directory;
  ValueScanner scanner(value);
  // A blank value yields no word, so the earlier directory stays.
  if (scanner.read_word(directory)) definition.unprocessedDir = directory;
  return 0;
}

int parse_write(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition) {
  char mode = to_upper_ascii(value[0]);
  if (mode != 'A' && mode != 'O') {
    say_setting_place(fileName, fileLineNumber);
    SAY("WRITEの値に誤りがあります  (A, O)\n");
    return -1;
  }
  definition.writeMode = mode;
  return 0;
}

int parse_recno(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition) {
  char answer = to_upper_ascii(value[0]);
  if (answer != 'Y' && answer != 'N') {
    SAY("%s(%5d):RECNOの指定に誤りがあります  (Y, N)\n", fileName, fileLineNumber);
    return -1;
  }
  definition.recordNumbers = answer == 'Y';
  return 0;
}

int parse_zero(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition) {
  return parse_none_setting("ZERO", value, fileName, fileLineNumber, definition.zeroOutput);
}

int parse_space(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition) {
  return parse_none_setting("SPACE", value, fileName, fileLineNumber, definition.spaceOutput);
}

int parse_decimal(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition) {
  return parse_none_setting("DECIMAL", value, fileName, fileLineNumber, definition.decimalOutput);
}
