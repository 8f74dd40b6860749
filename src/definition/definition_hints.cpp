/*
 * Collects hints on definition lines that are accepted but rarely mean what they say, and prints
 * them. note_definition_hints appends to definition.hints, where other kinds of hint may already
 * stand, and say_definition_hints later prints the whole list in line order. The first needs the
 * finished definition, since it measures everything against the main layout and the record format;
 * a second call would append its hints again. The dump line functions work apart from that list,
 * on a single line of text.
 */
#include "definition/definition_hints.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/console.h"

namespace {

// A shorter line of hexadecimal digits is more likely a stray letter than a dump.
constexpr size_t kLeastDumpDigits = 4;

// A value of length bytes at offset reaching past a record of recordLength bytes.
bool reaches_past(long offset, long length, long recordLength) { return offset + length > recordLength; }

// An empty what stands for a whole layout; say_definition_hints chooses its wording by that. The
// record's length travels in the hint's value.
void note_past(ConversionDefinition& definition, int32_t line, const char* what, long recordLength) {
  definition.hints.push_back({line, DefinitionHintKind::PastRecord, 0, static_cast<int>(recordLength), what});
}

// A recordLength of 0 means that no fixed length is known: the odd length of a J item is still
// noted, but positions are not checked.
void note_item_hints(ConversionDefinition& definition, const std::vector<HeaderItem>& items, const char* keyword,
                     long recordLength) {
  for (const HeaderItem& item : items) {
    if (item.typeLetter == 'J' && item.dataLength % 2 != 0)
      definition.hints.push_back({item.definitionLine, DefinitionHintKind::OddKanjiLength, 0, item.dataLength, {}});
    if (recordLength <= 0) continue;
    bool past = reaches_past(item.dataOffset, item.dataLength, recordLength);
    // An item without a key has keyLength 0 and is judged by its data alone. Key and data share
    // one flag, so an item gets at most one such hint. With records of 80 bytes, 10 bytes at
    // offset 70 still fit (80 > 80 is false), while at offset 71 they reach past.
    if (item.key.keyLength > 0) past = past || reaches_past(item.keyOffset, item.key.keyLength, recordLength);
    if (past) note_past(definition, item.definitionLine, keyword, recordLength);
  }
}

// Gives 0 when no layout was read, which switches the position checks off just as a format other
// than Fixed does.
long main_record_length(const ConversionDefinition& definition) {
  if (definition.layoutCount == 0) return 0;
  long length = 0;
  const FieldLayout& main = definition.layouts[0];
  for (int i = 0; i < main.fieldCount; ++i) length += main.fields[static_cast<size_t>(i)].length;
  return length;
}

long layout_length(const FieldLayout& layout) {
  long length = 0;
  for (int i = 0; i < layout.fieldCount; ++i) length += layout.fields[static_cast<size_t>(i)].length;
  return length;
}

}  // namespace

void note_definition_hints(ConversionDefinition& definition) {
  // Records of their own lengths may be longer than the ruler.
  long recordLength = definition.recordFormat == RecordFormat::Fixed ? main_record_length(definition) : 0;
  note_item_hints(definition, definition.head1Items, "HEAD1", recordLength);
  note_item_hints(definition, definition.head2Items, "HEAD2", recordLength);
  if (recordLength <= 0) return;
  for (const LineRule& rule : definition.line2Rules) {
    if (reaches_past(rule.keyOffset, rule.key.keyLength, recordLength))
      note_past(definition, rule.definitionLine, "LINE2", recordLength);
  }
  for (const IncludeRule& rule : definition.includeRules) {
    if (reaches_past(rule.keyOffset, rule.key.keyLength, recordLength))
      note_past(definition, rule.definitionLine, "INCLUDE", recordLength);
  }
  for (const PageResetRule& rule : definition.pageResetRules) {
    if (reaches_past(rule.keyOffset, rule.key.keyLength, recordLength))
      note_past(definition, rule.definitionLine, "NEW PAGE", recordLength);
  }
  // Starts at 1 because slot 0 is the main layout, which recordLength itself was summed from.
  for (int i = 1; i < definition.layoutCount; ++i) {
    const FieldLayout& layout = definition.layouts[static_cast<size_t>(i)];
    if (layout_length(layout) > recordLength) note_past(definition, layout.definitionLine, "", recordLength);
  }
}

// Sorts a copy, as the definition is const. The sort is stable, so hints on the same line keep the
// order in which they were found. Returns how many hints there were, 0 when nothing was printed.
int say_definition_hints(const ConversionDefinition& definition, const char* fileName) {
  std::vector<DefinitionHint> hints = definition.hints;
  std::stable_sort(hints.begin(), hints.end(), [](const auto& a, const auto& b) { return a.line < b.line; });
  for (const DefinitionHint& hint : hints) {
    switch (hint.kind) {
      case DefinitionHintKind::OddKanjiLength:
        if (hint.field > 0) {
          SAY("ヒント：%s(%5d):J の項目の長さが奇数（%d バイト）で、最後の 1 バイトは変換されません [ %d 番目の項目]\n",
              fileName, hint.line, hint.value, hint.field);
        } else {
          SAY("ヒント：%s(%5d):J の値の長さが奇数（%d バイト）で、最後の 1 バイトは変換されません\n", fileName,
              hint.line, hint.value);
        }
        break;
      case DefinitionHintKind::DecimalDigits:
        SAY("ヒント：%s(%5d):%s の小数桁の数字は最後の 1 つだけが使われ、小数桁は %d です [ %d 番目の項目]\n", fileName,
            hint.line, hint.text.c_str(), hint.value, hint.field);
        break;
      case DefinitionHintKind::PastRecord:
        if (hint.text.empty()) {
          SAY("ヒント：%s(%5d):項目定義がレコード長（1 行目）の %d バイトを越えています。越えた部分は 0 "
              "として読まれます\n",
              fileName, hint.line, hint.value);
        } else {
          SAY("ヒント：%s(%5d):%s の位置がレコード長（1 行目）の %d バイトを越えています。越えた部分は 0 "
              "として読まれます\n",
              fileName, hint.line, hint.text.c_str(), hint.value);
        }
        break;
      case DefinitionHintKind::CutHeading:
        SAY("ヒント：%s(%5d):TITLE の見出しで、項目の境目が 2 バイト文字を切っています（%s 桁目の文字）。"
            "切れた半分は空白になります。見出しの文字を項目の桁に合わせてください\n",
            fileName, hint.line, hint.text.c_str());
        break;
      case DefinitionHintKind::FormatOffField:
        SAY("ヒント：%s(%5d):出力形式の %s（%d 桁目）はどの項目の先頭の桁にもなく、使われません\n", fileName, hint.line,
            hint.text.c_str(), hint.value);
        break;
    }
  }
  return static_cast<int>(hints.size());
}

// True for a line made up of hexadecimal digits alone, up to its end or a CR: "00C1" passes, "C1"
// is too short, and a blank or an LF anywhere before that end makes it false. The cast matters
// because isxdigit is undefined for negative values, which bytes of Japanese text can have as
// plain char.
bool is_dump_line(const char* line) {
  size_t digits = 0;
  for (const char* at = line; *at != '\0' && *at != '\r'; ++at, ++digits) {
    if (!std::isxdigit(static_cast<unsigned char>(*at))) return false;
  }
  return digits >= kLeastDumpDigits;
}

// Prints at once and adds nothing to definition.hints, so say_definition_hints neither sorts nor
// counts this hint.
void say_dump_line_hint(const char* fileName, int fileLineNumber) {
  SAY("ヒント：%s(%5d):/D のひな形の 16 進ダンプ行のようです。消すか、先頭に ; を付けてコメントにしてください\n",
      fileName, fileLineNumber);
}
