#include "definition/line_rules.h"

#include <cstdint>
#include <string_view>

#include "definition/append_entry.h"
#include "definition/key_string.h"
#include "definition/letters.h"
#include "definition/value_scan.h"
#include "platform/work_buffer.h"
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

// The count and H words of LINE1 and LINE2 share their messages.
int report_rule_word_fault(const char* keyword, RuleWordFault fault, const char* fileName, int fileLineNumber) {
  if (fault == RuleWordFault::Count) {
    SAY("%s(%5d):%sの拡張機能 [処理回数] の指定に誤りがあります\n", fileName, fileLineNumber, keyword);
  } else {
    SAY("%s(%5d):%sの拡張機能 [H] の指定に誤りがあります\n", fileName, fileLineNumber, keyword);
  }
  return -1;
}

// The key offset and key string that LINE2 and NEW PAGE values begin with;
// rest is left after the closing quote. Returns -1 after the keyword's message.
int read_rule_key(const char* keyword, const char* value, const char* fileName, int fileLineNumber,
                  int16_t& keyOffset, KeyString& key, const char*& rest) {
  int64_t offset = leading_number(value);
  if (!is_key_offset(offset)) {
    SAY("%s(%5d):%sのオフセットに誤りがあります\n", fileName, fileLineNumber, keyword);
    return -1;
  }
  KeyStringResult found = parse_key_string(value, key, rest);
  if (found != KeyStringResult::Found) return report_key_fault(keyword, found, fileName, fileLineNumber);
  if (key_reaches_past_record_buffer(offset, key)) {
    SAY("%s(%5d):%sのオフセットに誤りがあります\n", fileName, fileLineNumber, keyword);
    return -1;
  }
  keyOffset = static_cast<int16_t>(offset);
  return 0;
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
  rule.definitionLine = fileLineNumber;
  RuleWordFault fault = apply_rule_words(scanner, rule);
  if (fault != RuleWordFault::None) return report_rule_word_fault("LINE1", fault, fileName, fileLineNumber);
  return append_entry(definition.line1Rules, rule);
}

int parse_line2(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition) {
  LineRule rule;
  rule.definitionLine = fileLineNumber;
  const char* rest = nullptr;
  if (read_rule_key("LINE2", value, fileName, fileLineNumber, rule.keyOffset, rule.key, rest) != 0) return -1;
  ValueScanner words(rest);
  RuleWordFault fault = apply_rule_words(words, rule);
  if (fault != RuleWordFault::None) return report_rule_word_fault("LINE2", fault, fileName, fileLineNumber);
  return append_entry(definition.line2Rules, rule);
}

int parse_include(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition) {
  IncludeRule rule;
  rule.definitionLine = fileLineNumber;
  const char* rest = nullptr;
  if (read_rule_key("INCLUDE", value, fileName, fileLineNumber, rule.keyOffset, rule.key, rest) != 0) return -1;
  std::string_view word;
  ValueScanner words(rest);
  if (words.read_word(word)) {
    SAY("%s(%5d):INCLUDEのキー文字列の後ろに余分な指定があります\n", fileName, fileLineNumber);
    return -1;
  }
  return append_entry(definition.includeRules, rule);
}

int parse_new_page(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition) {
  PageResetRule rule;
  rule.definitionLine = fileLineNumber;
  const char* rest = nullptr;
  if (read_rule_key("NEW PAGE", value, fileName, fileLineNumber, rule.keyOffset, rule.key, rest) != 0) return -1;
  return append_entry(definition.pageResetRules, rule);
}
