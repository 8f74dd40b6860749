#include "definition/line_rules.h"

#include <cstdint>
#include <string_view>

#include "definition/append_entry.h"
#include "definition/key_string.h"
#include "definition/letters.h"
#include "definition/value_scan.h"
#include "frame/work_buffer.h"
#include "platform/console.h"

namespace {

// Line numbers and key offsets are 16-bit values.
constexpr int64_t kMaxPosition = INT16_MAX;

// Which of the words after the line number or key a rule refused.
enum class RuleWordFault { None, Count, HeaderFlag };

bool is_header_word(std::string_view word) { return to_upper_ascii(word[0]) == 'H'; }

// Applies the optional words "[count] [H]" (or "H H") to rule.
RuleWordFault apply_rule_words(ValueScanner& scanner, LineRule& rule) {
  std::string_view first, second;
  int words = scan_values(scanner, {&first, &second});
  if (words >= 1) {
    if (is_header_word(first)) {
      rule.headerFlag = 'H';
    } else {
      int64_t count = leading_number(first);
      if (count < 1 || count > INT32_MAX) return RuleWordFault::Count;
      rule.count = static_cast<int32_t>(count);
    }
  }
  if (words == 2) {
    if (!is_header_word(second)) return RuleWordFault::HeaderFlag;
    rule.headerFlag = 'H';
  }
  return RuleWordFault::None;
}

// A key offset of LINE2 and NEW PAGE, read as by string-to-integer.
bool is_key_offset(int64_t offset) { return offset >= 0 && offset <= kMaxPosition; }

// A key must lie inside the cleared record buffer, the most a record can fill.
bool key_reaches_past_record_buffer(int64_t offset, const KeyString& key) {
  return offset + key.keyLength > static_cast<int64_t>(kRecordClearSize);
}

int report_line2_key_fault(KeyStringResult result, const char* fileName, int fileLineNumber) {
  if (result == KeyStringResult::NoKeyString) {
    SAY("%s(%5d):LINE2のキー文字列が不正です  (\"文字列\")\n", fileName, fileLineNumber);
  } else if (result == KeyStringResult::BadHexDigits) {
    SAY("%s(%5d):LINE2のキー文字列に誤りがあります\n", fileName, fileLineNumber);
  } else {
    SAY("%s(%5d):LINE2のキーの長さに誤りがあります  (Max %d Byte)\n", fileName, fileLineNumber, kMaxKeyLength);
  }
  return -1;
}

int report_new_page_key_fault(KeyStringResult result, const char* fileName, int fileLineNumber) {
  if (result == KeyStringResult::NoKeyString) {
    SAY("%s(%5d):NEW PAGEのキー文字列が不正です  (\"文字列\")\n", fileName, fileLineNumber);
  } else if (result == KeyStringResult::BadHexDigits) {
    SAY("%s(%5d):NEW PAGEのキー文字列に誤りがあります\n", fileName, fileLineNumber);
  } else {
    SAY("%s(%5d):NEW PAGEのキーの長さに誤りがあります  (Max %d Byte)\n", fileName, fileLineNumber, kMaxKeyLength);
  }
  return -1;
}

}  // namespace

int parse_line1(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition) {
  int64_t lineNumber = 0;
  ValueScanner scanner(value);
  if (!scanner.read_number(lineNumber) || lineNumber < 1 || lineNumber > kMaxPosition) {
    SAY("%s(%5d):LINE1の行番号に誤りがあります\n", fileName, fileLineNumber);
    return -1;
  }
  LineRule rule;
  rule.lineNumber = static_cast<int32_t>(lineNumber);
  RuleWordFault fault = apply_rule_words(scanner, rule);
  if (fault == RuleWordFault::Count) {
    SAY("%s(%5d):LINE1の拡張機能 [処理回数] の指定に誤りがあります\n", fileName, fileLineNumber);
    return -1;
  }
  if (fault == RuleWordFault::HeaderFlag) {
    SAY("%s(%5d):LINE1の拡張機能 [H] の指定に誤りがあります\n", fileName, fileLineNumber);
    return -1;
  }
  return append_entry(definition.line1Rules, rule);
}

int parse_line2(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition) {
  int64_t keyOffset = leading_number(value);
  if (!is_key_offset(keyOffset)) {
    SAY("%s(%5d):LINE2のオフセットに誤りがあります\n", fileName, fileLineNumber);
    return -1;
  }
  LineRule rule;
  const char* rest = nullptr;
  KeyStringResult found = parse_key_string(value, rule.key, rest);
  if (found != KeyStringResult::Found) return report_line2_key_fault(found, fileName, fileLineNumber);
  if (key_reaches_past_record_buffer(keyOffset, rule.key)) {
    SAY("%s(%5d):LINE2のオフセットに誤りがあります\n", fileName, fileLineNumber);
    return -1;
  }
  rule.keyOffset = static_cast<int16_t>(keyOffset);
  ValueScanner words(rest);
  RuleWordFault fault = apply_rule_words(words, rule);
  if (fault == RuleWordFault::Count) {
    SAY("%s(%5d):LINE2の拡張機能 [処理回数] の指定に誤りがあります\n", fileName, fileLineNumber);
    return -1;
  }
  if (fault == RuleWordFault::HeaderFlag) {
    SAY("%s(%5d):LINE2の拡張機能 [H] の指定に誤りがあります\n", fileName, fileLineNumber);
    return -1;
  }
  return append_entry(definition.line2Rules, rule);
}

int parse_new_page(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition) {
  int64_t keyOffset = leading_number(value);
  if (!is_key_offset(keyOffset)) {
    SAY("%s(%5d):NEW PAGEのオフセットに誤りがあります\n", fileName, fileLineNumber);
    return -1;
  }
  PageResetRule rule;
  const char* rest = nullptr;
  KeyStringResult found = parse_key_string(value, rule.key, rest);
  if (found != KeyStringResult::Found) return report_new_page_key_fault(found, fileName, fileLineNumber);
  if (key_reaches_past_record_buffer(keyOffset, rule.key)) {
    SAY("%s(%5d):NEW PAGEのオフセットに誤りがあります\n", fileName, fileLineNumber);
    return -1;
  }
  rule.keyOffset = static_cast<int16_t>(keyOffset);
  return append_entry(definition.pageResetRules, rule);
}
