/*
 * Turns the values of HEAD1 and HEAD2 settings into HeaderItem entries appended to the
 * definition's two lists. Both parsers read the words into 64-bit numbers and string views, test
 * the ranges, let parse_item_type settle the type, decimals and format, and then test the length
 * against that type. The item is built in a local variable and appended last, so a refused value
 * adds no entry. Each test that fails gives -1, which the parser passes straight on.
 */
#include "definition/head_items.h"

#include <cstdint>
#include <cstring>

#include "definition/append_entry.h"
#include "definition/date_fields.h"
#include "definition/key_string.h"
#include "definition/letters.h"
#include "definition/value_scan.h"
#include "platform/console.h"
#include "platform/work_buffer.h"

namespace {

// Line numbers and offsets are 16-bit values.
constexpr int64_t kMaxPosition = INT16_MAX;

// A value of dataLength bytes at dataOffset (or a key at keyOffset) must lie
// inside the cleared record buffer, the most a record can fill.
bool reaches_past_record_buffer(int64_t offset, int64_t length) {
  // Both operands are 64-bit and the callers range-test the offset first, so the sum cannot
  // overflow. A value that ends exactly at the buffer's end is still accepted.
  return offset + length > static_cast<int64_t>(kRecordClearSize);
}

bool is_data_length(int64_t length) { return length >= 1 && length <= kMaxFieldLength; }

// The decimals named by the character after a number type: 0-9 or A-F.
uint8_t decimals_of(char c) {
  // Expects an upper-case letter, which parse_item_type provides: '7' gives 7, 'A' gives 10 and
  // 'F' gives 15. Any other character counts as no decimals and is not an error.
  if (is_digit(c)) return static_cast<uint8_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
  return kNoDecimals;
}

// A B or U item holds 1 to 8 bytes, an H or I item 4 or 8.
int check_item_length(const char* keyword, const HeaderItem& item, int64_t length, const char* fileName,
                      int fileLineNumber) {
  // Needs item.typeLetter, so it can run only after parse_item_type. Types other than H, I, B and
  // U pass here, held only by the general limit of is_data_length.
  if (is_float_type(item.typeLetter) && length != 4 && length != 8) {
    SAY("%s(%5d):%sの浮動小数点項目(H,I)の長さは4か8バイトにしてください\n", fileName, fileLineNumber, keyword);
    return -1;
  }
  if (!is_binary_type(item.typeLetter) || length <= kMaxBinaryLength) return 0;
  SAY("%s(%5d):%sのバイナリ項目(B,U)の長さに誤りがあります  (Max %d Byte)\n", fileName, fileLineNumber, keyword,
      kMaxBinaryLength);
  return -1;
}

// strchr also finds the terminating NUL of its list, so without the first test a NUL would pass as
// a format letter.
bool is_item_format(char c) { return c != '\0' && std::strchr("LCRFEGDV\\,+%", c) != nullptr; }

// The three numbers of a HEAD1 value.
struct Head1Numbers {
  // Kept wider than the 16-bit fields of HeaderItem, so that a number too large is refused by the
  // range tests and not cut down to a valid-looking one.
  int64_t lineNumber = 0;
  int64_t offset = 0;
  int64_t length = 0;
};

// Tests the numbers of a HEAD1 value, in this order.
int check_head1_numbers(const Head1Numbers& numbers, const char* fileName, int fileLineNumber) {
  // Line numbers count from 1, while offsets count from 0.
  if (numbers.lineNumber < 1 || numbers.lineNumber > kMaxPosition) {
    SAY("%s(%5d):HEAD1の行番号に誤りがあります\n", fileName, fileLineNumber);
    return -1;
  }
  if (numbers.offset < 0 || numbers.offset > kMaxPosition) {
    SAY("%s(%5d):HEAD1のオフセットに誤りがあります\n", fileName, fileLineNumber);
    return -1;
  }
  if (!is_data_length(numbers.length)) {
    SAY("%s(%5d):HEAD1の文字列の長さに誤りがあります  (Max %d Byte)\n", fileName, fileLineNumber, kMaxFieldLength);
    return -1;
  }
  if (reaches_past_record_buffer(numbers.offset, numbers.length)) {
    SAY("%s(%5d):HEAD1のオフセットに誤りがあります\n", fileName, fileLineNumber);
    return -1;
  }
  return 0;
}

// Reports a key string that parse_key_string refused.
// The words after a HEAD2 key string.
struct Head2Data {
  int64_t offset = 0;
  int64_t length = 0;
  std::string_view typeWord;
  std::string_view formatWord;
};

// Tests the key offset and the data words of a HEAD2 value, in this order.
int check_head2_data(int64_t keyOffset, int16_t keyLength, const Head2Data& data, const char* fileName,
                     int fileLineNumber) {
  // The tests run left to right, so the buffer test sees only an offset already in range.
  if (keyOffset < 0 || keyOffset > kMaxPosition || reaches_past_record_buffer(keyOffset, keyLength)) {
    SAY("%s(%5d):HEAD2のキーのオフセットに誤りがあります\n", fileName, fileLineNumber);
    return -1;
  }
  if (data.offset < 0 || data.offset > kMaxPosition) {
    SAY("%s(%5d):HEAD2のデータのオフセットに誤りがあります\n", fileName, fileLineNumber);
    return -1;
  }
  if (!is_data_length(data.length)) {
    SAY("%s(%5d):HEAD2のデータの文字列の長さに誤りがあります  (Max %d Byte)\n", fileName, fileLineNumber,
        kMaxFieldLength);
    return -1;
  }
  if (reaches_past_record_buffer(data.offset, data.length)) {
    SAY("%s(%5d):HEAD2のデータのオフセットに誤りがあります\n", fileName, fileLineNumber);
    return -1;
  }
  return 0;
}

}  // namespace

int parse_item_type(std::string_view typeWord, std::string_view formatWord, const char* fileName,
                    int fileLineNumber, HeaderItem& item) {
  // Only the first character names the type, in either case. An empty word becomes NUL, since an
  // empty view has no character to read.
  char type = typeWord.empty() ? '\0' : to_upper_ascii(typeWord[0]);
  bool floatDecimals = is_float_type(type) && typeWord.size() > 1;  // a float holds its own exponent
  if ((!is_text_type(type) && !is_number_type(type)) || floatDecimals) {
    SAY("%s(%5d):フィールド定義に誤りがあります  (E,J,Z,P,K,N)\n", fileName, fileLineNumber);
    return -1;
  }
  uint8_t decimals = kNoDecimals;
  // For example, P2 gives 2 decimals and PA gives 10, while a bare P keeps kNoDecimals. Characters
  // after the second are not looked at, nor is the second one of a text type.
  if (is_number_type(type) && typeWord.size() > 1) decimals = decimals_of(to_upper_ascii(typeWord[1]));
  char format = formatWord.empty() ? (is_text_type(type) ? 'L' : 'V') : to_upper_ascii(formatWord[0]);
  if (!is_item_format(format)) {
    SAY("%s(%5d):出力ﾌｫｰﾏｯﾄの定義に誤りがあります  (L,C,R, F,E,\\,\",\",G,+,%%)\n", fileName, fileLineNumber);
    return -1;
  }
  // Stored only once both words have passed, so item is unchanged when -1 is returned.
  item.typeLetter = type;
  item.formatLetter = format;
  item.decimals = decimals;
  return 0;
}

int parse_head1(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition) {
  Head1Numbers numbers;
  std::string_view typeWord, formatWord;
  ValueScanner scanner(value);
  // The format word is optional, hence 4 and not 5. With "2 10 5 P2" the line number is 2, the
  // offset 10, the length 5 and the type word P2; formatWord stays empty, and parse_item_type then
  // picks V.
  if (scan_values(scanner, {&numbers.lineNumber, &numbers.offset, &numbers.length, &typeWord, &formatWord}) < 4) {
    SAY("%s(%5d):HEAD1の指定に誤りがあります\n", fileName, fileLineNumber);
    return -1;
  }
  if (check_head1_numbers(numbers, fileName, fileLineNumber) != 0) return -1;
  HeaderItem item;
  if (parse_item_type(typeWord, formatWord, fileName, fileLineNumber, item) != 0) return -1;
  if (check_item_length("HEAD1", item, numbers.length, fileName, fileLineNumber) != 0) return -1;
  // Reads the item after its type and format are stored, so it has to follow parse_item_type.
  if (check_date_item(item, static_cast<int>(numbers.length), "HEAD1", fileName, fileLineNumber) != 0) return -1;
  item.lineNumber = static_cast<int32_t>(numbers.lineNumber);
  item.definitionLine = fileLineNumber;
  item.dataOffset = static_cast<int16_t>(numbers.offset);
  item.dataLength = static_cast<int16_t>(numbers.length);
  return append_entry(definition.head1Items, item);
}

int parse_head2(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition) {
  int64_t keyOffset = 0;
  ValueScanner scanner(value);
  // This scanner serves the key offset alone. parse_key_string starts again from the whole value
  // and sets rest, from which a second scanner reads the data words.
  if (!scanner.read_number(keyOffset)) {
    SAY("%s(%5d):HEAD2のキー文字列のオフセットに誤りがあります\n", fileName, fileLineNumber);
    return -1;
  }
  HeaderItem item;
  const char* rest = nullptr;
  KeyStringResult found = parse_key_string(value, item.key, rest);
  if (found != KeyStringResult::Found) return report_key_fault("HEAD2", found, fileName, fileLineNumber);
  Head2Data data;
  ValueScanner words(rest);
  // Offset, length and type are required and the format may be missing, so three words are enough.
  if (scan_values(words, {&data.offset, &data.length, &data.typeWord, &data.formatWord}) < 3) {
    SAY("%s(%5d):HEAD2の指定に誤りがあります\n", fileName, fileLineNumber);
    return -1;
  }
  // The key offset is tested only here because the test needs the key's length, which
  // parse_key_string has to find first.
  if (check_head2_data(keyOffset, item.key.keyLength, data, fileName, fileLineNumber) != 0) return -1;
  if (parse_item_type(data.typeWord, data.formatWord, fileName, fileLineNumber, item) != 0) return -1;
  if (check_item_length("HEAD2", item, data.length, fileName, fileLineNumber) != 0) return -1;
  if (check_date_item(item, static_cast<int>(data.length), "HEAD2", fileName, fileLineNumber) != 0) return -1;
  // The cast cannot change the number, since check_head2_data has held both offsets to 0 through
  // kMaxPosition.
  item.keyOffset = static_cast<int16_t>(keyOffset);
  item.definitionLine = fileLineNumber;
  item.dataOffset = static_cast<int16_t>(data.offset);
  item.dataLength = static_cast<int16_t>(data.length);
  return append_entry(definition.head2Items, item);
}
