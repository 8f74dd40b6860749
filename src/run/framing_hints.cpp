#include "run/framing_hints.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/console.h"
#include "run/record_repeats.h"

namespace {

constexpr size_t kDescriptorSize = 4;
constexpr size_t kLineCandidates = 8;  // line ends tried as the end of line 1
constexpr size_t kLeastRepeats = 3;    // descriptors seen one after the other at least

size_t big_endian16(const unsigned char* bytes) { return static_cast<size_t>(bytes[0] << 8 | bytes[1]); }

bool reserved_is_zero(const unsigned char* word) { return word[2] == 0 && word[3] == 0; }

// Record descriptors one after the other from the input's start. Whole:
// two or more, ending at the input's end; else at least kLeastRepeats before
// the kept bytes end. sameLength tells whether every record took length bytes.
bool chains_as_records(const InputHead& head, long length, bool& sameLength) {
  const std::vector<unsigned char>& b = head.bytes;
  size_t at = 0;
  size_t records = 0;
  sameLength = true;
  while (at + kDescriptorSize <= b.size()) {
    size_t recordLength = big_endian16(&b[at]);
    if (recordLength < kDescriptorSize || !reserved_is_zero(&b[at])) return false;
    sameLength = sameLength && static_cast<long>(recordLength) == length;
    at += recordLength;
    ++records;
  }
  if (head.whole()) return records >= 2 && static_cast<int64_t>(at) == head.total;
  return records >= kLeastRepeats && static_cast<int64_t>(at) <= head.total;
}

// The length a block descriptor gives, short or extended form; 0 when it
// cannot be one.
int64_t block_length(const unsigned char* word) {
  if (word[0] & 0x80) return int64_t{word[0] & 0x7F} << 24 | int64_t{word[1]} << 16 | int64_t{word[2]} << 8 | word[3];
  return reserved_is_zero(word) ? static_cast<int64_t>(big_endian16(word)) : 0;
}

// Blocks after block descriptors, each filled exactly by record descriptors
// and their records, as far as the kept bytes reach.
bool chains_as_blocks(const InputHead& head) {
  const std::vector<unsigned char>& b = head.bytes;
  const auto size = static_cast<int64_t>(b.size());
  int64_t at = 0;
  size_t records = 0;
  while (at + static_cast<int64_t>(kDescriptorSize) <= size) {
    int64_t end = at + block_length(&b[static_cast<size_t>(at)]);
    if (end < at + 2 * static_cast<int64_t>(kDescriptorSize) || end > head.total) return false;
    int64_t record = at + static_cast<int64_t>(kDescriptorSize);
    while (record < end && record + static_cast<int64_t>(kDescriptorSize) <= size) {
      const unsigned char* word = &b[static_cast<size_t>(record)];
      size_t recordLength = big_endian16(word);
      if (recordLength < kDescriptorSize || !reserved_is_zero(word)) return false;
      record += static_cast<int64_t>(recordLength);
      ++records;
    }
    if (record > end) return false;
    if (record < end) break;  // the kept bytes end inside the block
    at = end;
  }
  if (head.whole()) return records >= 2 && at == head.total;
  return records >= kLeastRepeats;
}

struct LineShape {
  bool lines = false;
  bool crlf = false;
  size_t length = 0;  // every line's length with its end, when they are all as long
};

// Lines of one length from the input's start: a LF at the end of each, as
// far as the kept bytes reach, and the input made of whole such lines.
bool even_lines(const InputHead& head, size_t length, LineShape& shape) {
  const std::vector<unsigned char>& b = head.bytes;
  if (length < 2 || length * 2 > b.size() || head.total % static_cast<int64_t>(length) != 0) return false;
  bool crlf = true;
  for (size_t end = length - 1; end < b.size(); end += length) {
    if (b[end] != '\n') return false;
    crlf = crlf && b[end - 1] == '\r';
  }
  shape = {true, crlf, length};
  return true;
}

// No control byte but tab, CR and LF: what text holds.
bool is_text(const std::vector<unsigned char>& bytes) {
  return std::none_of(bytes.begin(), bytes.end(),
                      [](unsigned char c) { return c < 0x20 && c != '\t' && c != '\r' && c != '\n'; });
}

// Text of any line lengths: no control byte but tab, CR, LF, and a LF at
// the end.
bool text_lines(const InputHead& head, size_t lineEnds, LineShape& shape) {
  const std::vector<unsigned char>& b = head.bytes;
  if (lineEnds < 2 || (head.whole() && b.back() != '\n') || !is_text(b)) return false;
  bool crlf = true;
  for (size_t i = 0; i < b.size(); ++i) {
    if (b[i] == '\n') crlf = crlf && i > 0 && b[i - 1] == '\r';
  }
  shape = {true, crlf, 0};
  return true;
}

// A LF inside one of the lines of length bytes, before its end.
bool lf_inside(const InputHead& head, size_t length) {
  const std::vector<unsigned char>& b = head.bytes;
  for (size_t i = 0; i < b.size(); ++i) {
    if (b[i] == '\n' && (i + 1) % length != 0) return true;
  }
  return false;
}

LineShape line_shape(const InputHead& head) {
  const std::vector<unsigned char>& b = head.bytes;
  LineShape shape;
  size_t lineEnds = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    if (b[i] != '\n') continue;
    if (++lineEnds <= kLineCandidates && even_lines(head, i + 1, shape)) return shape;
  }
  text_lines(head, lineEnds, shape);
  return shape;
}

// Fixed-length records that each end with a line end, as lines of one
// length are: a hint where RECFM=L would cut a record at a LF inside it
// (one stands there, or P, B or U fields may hold one), else where the
// ruler reads the line end into a field or the lines are shorter or longer.
FramingHint even_lines_hint(const InputHead& head, const LineShape& lines, const FramingSetup& setup) {
  auto length = static_cast<long>(lines.length);
  if (length == setup.recordLength && setup.lineEndField) return {};
  bool inside = lf_inside(head, lines.length);
  if (inside || setup.binaryFields) return {FramingGuess::FixedLines, lines.crlf, length, inside};
  if (length == setup.recordLength) return {FramingGuess::LineEnds, lines.crlf};
  return {FramingGuess::Lines, lines.crlf};
}

// The input read as fixed-length records of the ruler's length, whether
// the run ended cleanly or on a record cut short.
FramingHint fixed_framing_hint(const InputHead& head, const FramingSetup& setup) {
  if (chains_as_blocks(head)) return {FramingGuess::VariableBlocked};
  bool sameLength = false;
  if (chains_as_records(head, setup.recordLength, sameLength) && !sameLength) return {FramingGuess::Variable};
  LineShape lines = line_shape(head);
  if (lines.lines && lines.length > 0) return even_lines_hint(head, lines, setup);
  if (lines.lines) return {FramingGuess::Lines, lines.crlf};
  long length = other_record_length(head.bytes, head.total, setup.recordLength);
  if (length > 0) return {FramingGuess::Length, false, length};
  return {};
}

// The input read with RECFM=V or VB: the other one, when the bytes fit it
// and not the one given; fixed-length records when they fit neither.
FramingHint descriptors_hint(const InputHead& head, RecordFormat format, long recordLength) {
  bool blocks = chains_as_blocks(head);
  bool sameLength = false;
  bool records = chains_as_records(head, 0, sameLength);
  if (format == RecordFormat::Variable && blocks) return {FramingGuess::VariableBlocked};
  if (format == RecordFormat::VariableBlocked && !blocks && records) return {FramingGuess::Variable};
  if (blocks || records) return {};
  long length = fixed_record_length(head.bytes, head.total, recordLength);
  if (length > 0) return {FramingGuess::Fixed, false, length};
  return {};
}

// The input read as lines (RECFM=L): fixed-length records, each ending
// with a line end, that LF bytes inside them cut into more lines.
FramingHint cut_lines_hint(const InputHead& head) {
  LineShape lines = line_shape(head);
  if (!lines.lines || lines.length == 0 || is_text(head.bytes) || !lf_inside(head, lines.length)) return {};
  return {FramingGuess::FixedLines, lines.crlf, static_cast<long>(lines.length), true};
}

// "短い" or "長い": how the ruler's length stands to the length found.
const char* shorter_or_longer(long found, long ruler) {
  return found > ruler ? CONSOLE_TEXT("短い") : CONSOLE_TEXT("長い");
}

void say_fixed_lines(const FramingHint& hint, const FramingSetup& setup) {
  const char* end = hint.crlf ? "CR LF" : "LF";
  int endLength = hint.crlf ? 2 : 1;
  if (setup.format == RecordFormat::Lines) {
    SAY("ヒント：入力は %s で終わる %ld バイトの固定長レコードのようで、レコードの中の LF で行が切れています。"
        "RECFM=F で、項目定義（1 行目）を最後の %d バイトが S 項目の %ld バイトにすると読めます\n",
        end, hint.length, endLength, hint.length);
    return;
  }
  const char* why = hint.lineInside ? CONSOLE_TEXT("レコードの中にも LF があるので")
                                    : CONSOLE_TEXT("P、B、U の項目のバイトは LF のこともあるので");
  SAY("ヒント：入力は %s で終わる %ld バイトの固定長レコードのようです。%s RECFM=L では読めません。"
      "項目定義（1 行目）を最後の %d バイトが S 項目の %ld バイトにすると読めます\n",
      end, hint.length, why, endLength, hint.length);
}

void say_fixed(const FramingHint& hint, const FramingSetup& setup) {
  if (hint.length == setup.recordLength) {
    SAY("ヒント：入力は記述子でつながっておらず、項目定義（1 行目）と同じ %ld バイトの固定長レコードのようです。"
        "RECFM=F で読めます\n",
        hint.length);
    return;
  }
  SAY("ヒント：入力は記述子でつながっておらず、%ld バイトの固定長レコードのようです。RECFM=F で読めますが、"
      "項目定義（1 行目）の %ld バイトは %ld バイト%sようです\n",
      hint.length, setup.recordLength, std::labs(hint.length - setup.recordLength),
      shorter_or_longer(hint.length, setup.recordLength));
}

}  // namespace

FramingSetup framing_setup(const ConversionDefinition& definition) {
  FramingSetup setup{definition.recordFormat, definition.recordLength, definition.frame};
  if (definition.layoutCount == 0) return setup;
  const FieldLayout& main = definition.layouts[0];
  if (main.fieldCount > 0) {
    const FieldSpec& last = main.fields[static_cast<size_t>(main.fieldCount - 1)];
    setup.lineEndField = last.typeLetter == 'S' && last.length <= 2;
  }
  for (int layout = 0; layout < definition.layoutCount; ++layout) {
    const FieldLayout& fields = definition.layouts[static_cast<size_t>(layout)];
    for (int i = 0; i < fields.fieldCount; ++i) {
      char letter = fields.fields[static_cast<size_t>(i)].typeLetter;
      setup.binaryFields = setup.binaryFields || (letter != '\0' && std::strchr("PBUHI", letter) != nullptr);
    }
  }
  return setup;
}

void keep_head(InputHead& head, const unsigned char* bytes, size_t count) {
  size_t kept = std::min(count, InputHead::kSize - std::min(head.bytes.size(), InputHead::kSize));
  head.bytes.insert(head.bytes.end(), bytes, bytes + kept);
  head.total += static_cast<int64_t>(count);
}

FramingHint framing_hint(const InputHead& head, const FramingSetup& setup) {
  if (head.bytes.size() < kDescriptorSize) return {};
  if (setup.frame != RecordFrame{}) return {};  // a frame set on purpose: the bytes are not weighed against it
  switch (setup.format) {
    case RecordFormat::Fixed: return fixed_framing_hint(head, setup);
    case RecordFormat::Lines: return cut_lines_hint(head);
    default: return descriptors_hint(head, setup.format, setup.recordLength);
  }
}

int say_framing_hint(const FramingHint& hint, const FramingSetup& setup) {
  const char* end = hint.crlf ? "CR LF" : "LF";
  switch (hint.guess) {
    case FramingGuess::None: return 0;
    case FramingGuess::Variable:
      SAY("ヒント：入力はレコード記述子（RDW）でつながっています。RECFM=V のファイルのようです\n");
      break;
    case FramingGuess::VariableBlocked:
      SAY("ヒント：入力はブロック記述子（BDW）とその中のレコード記述子（RDW）でつながっています。"
          "RECFM=VB のファイルのようです\n");
      break;
    case FramingGuess::Lines: SAY("ヒント：入力は %s で終わるテキスト行のようです。RECFM=L で読めます\n", end); break;
    case FramingGuess::LineEnds:
      SAY("ヒント：どのレコードも %s で終わっています。テキストモードの転送で行末が付いたテキスト行のようです"
          "（RECFM=L で、行末を除いた項目定義で読めます）\n",
          end);
      break;
    case FramingGuess::Length:
      SAY("ヒント：入力は %ld バイトごとに繰り返しているようです。項目定義（1 行目）の %ld バイトは %ld "
          "バイト%sようです\n",
          hint.length, setup.recordLength, std::labs(hint.length - setup.recordLength),
          shorter_or_longer(hint.length, setup.recordLength));
      break;
    case FramingGuess::FixedLines: say_fixed_lines(hint, setup); break;
    case FramingGuess::Fixed: say_fixed(hint, setup); break;
  }
  return 1;
}
