#include "definition/field_line.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "definition/letters.h"
#include "platform/console.h"

namespace {

// The longest S field a layout can store; a line of the parameter file
// never comes near it.
constexpr int kMaxStoredLength = INT16_MAX;

bool is_field_letter(char c) { return is_text_type(c) || is_number_type(c) || c == 'S'; }

// The letters that came after the first ones (signed zoned, floats, edited
// numbers), and the sign of a scaled decimals setting. A line that holds any character no
// field-definition line may hold is read as it always was, with these
// among the characters it may not hold: so a keyword, TITLE or comment
// line, which holds such a character, stops at the same place with the
// same answer as before they came.
bool is_later_letter(char c) { return is_signed_zoned_type(c) || is_float_type(c) || c == 'R'; }

bool is_sign(char c) { return c == '+' || c == '-'; }

bool is_field_character(char c) {
  return is_field_letter(c) || is_digit(c) || is_sign(c) || c == ' ' || c == '\r' || c == '\n';
}

bool holds_only_field_characters(const char* line) {
  for (const char* at = line; *at != '\0'; ++at)
    if (!is_field_character(to_upper_ascii(*at))) return false;
  return true;
}

char default_format(char typeLetter) {
  if (is_text_type(typeLetter)) return 'L';
  return is_number_type(typeLetter) ? 'V' : ' ';
}

// The digits a number field of length bytes holds, and so the most decimals
// it may have: two a byte less the sign nibble for P, one a byte less the
// sign byte for M and T, one a byte for Z, Y and N.
int digits_held(char typeLetter, int length) {
  if (typeLetter == 'P') return 2 * length - 1;
  return typeLetter == 'M' || typeLetter == 'T' ? length - 1 : length;
}

// The layout being built from one line, and where its messages point.
struct LineScan {
  const char* fileName;
  int fileLineNumber;
  FieldLayout layout;
  int cellFields = 0;     // entries other than S
  int currentLength = 0;  // columns of the last entry so far
  std::string written;    // the last entry's letter and the digits written in it
  std::vector<DefinitionHint> hints;
  bool laterLetters = true;  // the line holds only field characters: every letter is one
  char sign = 0;             // a decimals sign waiting for its digit
  bool scaled = false;       // the last entry's decimals were written with a sign: they may pass its digits
};

// What a field that was accepted may not mean as written: a J field of odd
// length, whose last byte is no kanji, and more than one decimals digit,
// of which only the last counts.
void note_field_hints(LineScan& scan, const FieldSpec& field) {
  int position = scan.layout.fieldCount;
  if (field.typeLetter == 'J' && field.length % 2 != 0)
    scan.hints.push_back({scan.fileLineNumber, DefinitionHintKind::OddKanjiLength, position, field.length, {}});
  if (std::count_if(scan.written.begin(), scan.written.end(), is_digit) > 1)
    scan.hints.push_back({scan.fileLineNumber, DefinitionHintKind::DecimalDigits, position, field.decimals, scan.written});
}

// A B or U field holds 1 to 8 bytes; its decimals digit needs no more room
// than the column it stands in, since the value's digits are not in the record.
int close_binary_field(LineScan& scan, FieldSpec& field) {
  if (scan.currentLength > kMaxBinaryLength) {
    SAY("%s(%5d):バイナリ項目(B,U)の長さに誤りがあります  (Max %d Byte) [ %d 番目の項目]\n", scan.fileName,
        scan.fileLineNumber, kMaxBinaryLength, static_cast<int>(scan.layout.fieldCount));
    return -1;
  }
  field.length = static_cast<int16_t>(scan.currentLength);
  return 0;
}

// An H or I field is a short (4-byte) or long (8-byte) float.
int close_float_field(LineScan& scan, FieldSpec& field) {
  if (scan.currentLength != 4 && scan.currentLength != 8) {
    SAY("%s(%5d):浮動小数点項目(H,I)の長さは4か8バイトにしてください [ %d 番目の項目]\n", scan.fileName,
        scan.fileLineNumber, static_cast<int>(scan.layout.fieldCount));
    return -1;
  }
  field.length = static_cast<int16_t>(scan.currentLength);
  return 0;
}

// An M or T field holds its sign byte and at least one digit.
int check_sign_byte_room(const LineScan& scan, const FieldSpec& field) {
  if ((field.typeLetter != 'M' && field.typeLetter != 'T') || scan.currentLength >= 2) return 0;
  SAY("%s(%5d):符号付き項目(M,T)は符号と数字の2バイト以上にしてください [ %d 番目の項目]\n", scan.fileName,
      scan.fileLineNumber, static_cast<int>(scan.layout.fieldCount));
  return -1;
}

// A decimals sign stands right before its digit.
int check_sign_has_digit(LineScan& scan) {
  if (scan.sign == 0) return 0;
  SAY("%s(%5d):小数桁の符号(+,-)の後に数字がありません [ %d 番目の項目]\n", scan.fileName, scan.fileLineNumber,
      static_cast<int>(scan.layout.fieldCount));
  return -1;
}

// Ends the last entry: stores its length after the length and decimals tests.
int close_field(LineScan& scan) {
  FieldSpec& field = scan.layout.fields[scan.layout.fieldCount - 1];
  if (check_sign_has_digit(scan) != 0) return -1;
  if (is_binary_type(field.typeLetter)) return close_binary_field(scan, field);
  if (is_float_type(field.typeLetter)) return close_float_field(scan, field);
  if (check_sign_byte_room(scan, field) != 0) return -1;
  int limit = field.typeLetter == 'S' ? kMaxStoredLength : kMaxFieldLength;
  if (scan.currentLength > limit) {
    SAY("%s(%5d):フィールドが長すぎます  (Max %d Byte)\n", scan.fileName, scan.fileLineNumber, limit);
    return -1;
  }
  if (field.typeLetter == 'W' && scan.currentLength % 2 != 0) {
    SAY("%s(%5d):UTF-16項目(W)の長さは偶数にしてください [ %d 番目の項目]\n", scan.fileName, scan.fileLineNumber,
        static_cast<int>(scan.layout.fieldCount));
    return -1;
  }
  field.length = static_cast<int16_t>(scan.currentLength);
  if (field.decimals != kNoDecimals && !scan.scaled &&
      field.decimals > digits_held(field.typeLetter, scan.currentLength)) {
    SAY("%s(%5d):小数桁が大きすぎます [ %d 番目の項目]\n", scan.fileName, scan.fileLineNumber,
        static_cast<int>(scan.layout.fieldCount));
    return -1;
  }
  note_field_hints(scan, field);
  return 0;
}

// A field letter starts a new entry, after the entry limits and the end of
// the entry before it.
int start_field(LineScan& scan, char typeLetter) {
  if (typeLetter != 'S' && scan.cellFields >= kMaxCellFields) {
    SAY("%s(%5d):フィールドの数(E,J,Z,P,K,Nの指定)が多すぎます  (Max %d 個)\n", scan.fileName, scan.fileLineNumber,
        kMaxCellFields);
    return -1;
  }
  if (scan.layout.fieldCount >= kMaxFieldEntries) {
    SAY("%s(%5d):フィールドの数(E,J,Z,P,K,N,Sの指定)が多すぎます  (Max %d 個)\n", scan.fileName,
        scan.fileLineNumber, kMaxFieldEntries);
    return -1;
  }
  if (scan.layout.fieldCount > 0 && close_field(scan) != 0) return -1;
  scan.layout.fields[scan.layout.fieldCount] = FieldSpec{1, typeLetter, default_format(typeLetter), kNoDecimals};
  ++scan.layout.fieldCount;
  scan.cellFields += typeLetter != 'S';
  scan.currentLength = 1;
  scan.written.assign(1, typeLetter);
  scan.scaled = false;
  return 0;
}

// A digit of a number field: its decimals, or with a sign before it the
// places the point moves right (-) or left past the digits (+).
void take_decimals_digit(LineScan& scan, FieldSpec& field, char digit) {
  auto places = static_cast<uint8_t>(digit - '0');
  field.decimals = scan.sign == '-' ? kNoDecimals : places;
  field.pointRight = scan.sign == '-' ? places : 0;
  scan.scaled = scan.sign != 0;
  scan.sign = 0;
}

// A sign in a number field, where the line may hold one, before its digit.
int take_sign(LineScan& scan, char c) {
  FieldSpec* field = scan.layout.fieldCount > 0 ? &scan.layout.fields[scan.layout.fieldCount - 1] : nullptr;
  if (!scan.laterLetters || !field || !takes_decimals(field->typeLetter)) return NotAFieldLine;
  if (check_sign_has_digit(scan) != 0) return -1;
  scan.sign = c;
  scan.written += c;
  ++scan.currentLength;
  return 0;
}

// Takes one character of the line.
int take_character(LineScan& scan, char c) {
  if (is_later_letter(c) && !scan.laterLetters) return NotAFieldLine;
  if (is_field_letter(c)) return start_field(scan, c);
  if (c == '\r' || c == '\n') return 0;
  if (is_sign(c)) return take_sign(scan, c);
  bool inField = scan.layout.fieldCount > 0;
  if (c == ' ') {
    if (check_sign_has_digit(scan) != 0) return -1;
    scan.currentLength += inField;  // a blank before the first letter belongs to no field
    return 0;
  }
  if (!is_digit(c)) return NotAFieldLine;
  FieldSpec* field = inField ? &scan.layout.fields[scan.layout.fieldCount - 1] : nullptr;
  if (!field || !takes_decimals(field->typeLetter)) return NotAFieldLine;
  take_decimals_digit(scan, *field, c);
  scan.written += c;
  ++scan.currentLength;
  return 0;
}

bool is_format_character(char c) { return c != '\0' && std::strchr(" %+,\\CDEFGLR", c) != nullptr; }

}  // namespace

int scan_field_line(const char* line, const char* fileName, int fileLineNumber, FieldLayout& layout,
                    std::vector<DefinitionHint>* hints) {
  LineScan scan{fileName, fileLineNumber, FieldLayout{}, 0, 0, {}, {}, holds_only_field_characters(line)};
  for (const char* at = line; *at != '\0'; ++at) {
    int result = take_character(scan, to_upper_ascii(*at));
    if (result != 0) return result;
  }
  if (scan.layout.fieldCount > 0 && close_field(scan) != 0) return -1;
  if (!is_field_letter(to_upper_ascii(line[0]))) {
    SAY("%s(%5d):フィールド定義の先頭文字に誤りがあります  (E,J,Z,P,K,N,S)\n", fileName, fileLineNumber);
    return -1;
  }
  layout = scan.layout;
  layout.definitionLine = fileLineNumber;
  if (hints) hints->insert(hints->end(), scan.hints.begin(), scan.hints.end());
  return 0;
}

int parse_field_line(const char* line, const char* fileName, int fileLineNumber, ConversionDefinition& definition) {
  if (definition.layoutCount >= kMaxLayouts) {
    SAY("%s(%5d):LINE1, LINE2の拡張機能の指定が多すぎます  (Max %d 個)\n", fileName, fileLineNumber, kMaxLayouts);
    return -1;
  }
  int result =
      scan_field_line(line, fileName, fileLineNumber, definition.layouts[definition.layoutCount], &definition.hints);
  if (result == 0) ++definition.layoutCount;
  return result;
}

namespace {

// The first letter of a format line that stands under no field's first
// column, and so has no effect.
void note_letter_off_field(const char* line, const FieldLayout& layout, int fileLineNumber,
                           std::vector<DefinitionHint>& hints) {
  std::vector<bool> fieldStart(std::strlen(line), false);
  size_t start = 0;
  for (int i = 0; i < layout.fieldCount && start < fieldStart.size(); ++i) {
    fieldStart[start] = true;
    start += static_cast<size_t>(layout.fields[i].length);
  }
  for (size_t position = 0; position < fieldStart.size(); ++position) {
    if (line[position] == ' ' || fieldStart[position]) continue;
    std::string letter(1, to_upper_ascii(line[position]));
    hints.push_back({fileLineNumber, DefinitionHintKind::FormatOffField, 0, static_cast<int>(position + 1), letter});
    return;
  }
}

}  // namespace

int apply_format_line(const char* line, FieldLayout* layout, std::vector<DefinitionHint>* hints, int fileLineNumber) {
  for (const char* at = line; *at != '\0'; ++at) {
    if (!is_format_character(to_upper_ascii(*at))) return NotAFormatLine;
  }
  if (layout == nullptr) return 0;
  size_t lineLength = std::strlen(line);
  size_t position = 0;
  for (int i = 0; i < layout->fieldCount && position < lineLength; ++i) {
    char c = to_upper_ascii(line[position]);
    if (c != ' ') layout->fields[i].formatLetter = c;
    position += static_cast<size_t>(layout->fields[i].length);
  }
  if (hints) note_letter_off_field(line, *layout, fileLineNumber, *hints);
  return 0;
}

int parse_format_line(const char* line, ConversionDefinition& definition, int fileLineNumber) {
  FieldLayout* newest = definition.layoutCount == 0 ? nullptr : &definition.layouts[definition.layoutCount - 1];
  return apply_format_line(line, newest, fileLineNumber > 0 ? &definition.hints : nullptr, fileLineNumber);
}
