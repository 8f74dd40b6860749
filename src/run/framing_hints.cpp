#include "run/framing_hints.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "run/descriptor_chains.h"
#include "run/descriptor_words.h"
#include "run/record_repeats.h"

namespace {

constexpr size_t kLineCandidates = 8;  // line ends tried as the end of line 1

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

// The frame a chain found gives: the setup's frame with the chain's
// reading and header.
RecordFrame frame_of(const DescriptorChain& chain, const RecordFrame& setupFrame) {
  RecordFrame frame = setupFrame;
  frame.littleEndian = chain.littleEndian;
  frame.lengthOfData = chain.lengthOfData;
  frame.header = static_cast<int32_t>(chain.from);
  return frame;
}

// Descriptors that chain under another reading than the setup's (byte
// order, length rule, with headers a file header before them).
FramingHint other_reading_hint(const InputHead& head, const FramingSetup& setup, bool headers) {
  DescriptorChain found;
  RecordFormat format = RecordFormat::Fixed;
  if (!other_chain(head, chain_of(setup.frame), headers, found, format)) return {};
  // Under RECFM=F, records of the ruler's length whose first bytes read as
  // lengths of whole records are what the ruler says.
  if (setup.format == RecordFormat::Fixed && format == RecordFormat::Variable &&
      on_record_starts(head, found, setup.recordLength))
    return {};
  FramingHint hint{FramingGuess::Descriptors};
  hint.format = format;
  hint.frame = frame_of(found, setup.frame);
  return hint;
}

// The input read as fixed-length records of the ruler's length, whether
// the run ended cleanly or on a record cut short.
FramingHint fixed_framing_hint(const InputHead& head, const FramingSetup& setup) {
  if (chains_as_blocks(head, {})) return {FramingGuess::VariableBlocked};
  bool sameLength = false;
  if (chains_as_records(head, {}, setup.recordLength, sameLength) && !sameLength) return {FramingGuess::Variable};
  if (FramingHint other = other_reading_hint(head, setup, false); other.guess != FramingGuess::None) return other;
  LineShape lines = line_shape(head);
  if (lines.lines && lines.length > 0) return even_lines_hint(head, lines, setup);
  if (lines.lines) return {FramingGuess::Lines, lines.crlf};
  long length = other_record_length(head.bytes, head.total, setup.recordLength);
  if (length > 0) return {FramingGuess::Length, false, length};
  return {};
}

// A chain that runs from the start to text that is no descriptor and
// fills the file's last bytes: a trailer of the file. Bytes of another kind
// there are more likely a damaged record, and get no hint.
FramingHint trailer_hint(const InputHead& head, const FramingSetup& setup) {
  if (head.strayAt <= setup.frame.header || head.fileLength <= 0) return {};
  int64_t trailer = head.fileLength - head.strayAt;
  if (trailer <= setup.frame.trailer || trailer > RecordFrame::kMaxBytes) return {};
  FramingHint hint{FramingGuess::Trailer};
  hint.format = setup.format;
  hint.frame = setup.frame;
  hint.frame.trailer = static_cast<int32_t>(trailer);
  hint.length = static_cast<long>(head.strayAt);
  return hint;
}

// The input read with RECFM=V or VB: the other one, when the bytes fit it
// and not the one given; another reading of the descriptors, a header or
// a trailer; fixed-length records when they fit none.
FramingHint descriptors_hint(const InputHead& head, const FramingSetup& setup) {
  DescriptorChain chain = chain_of(setup.frame);
  bool blocks = chains_as_blocks(head, chain);
  bool sameLength = false;
  bool records = chains_as_records(head, chain, 0, sameLength);
  if (setup.format == RecordFormat::Variable && blocks) return {FramingGuess::VariableBlocked};
  if (setup.format == RecordFormat::VariableBlocked && !blocks && records) return {FramingGuess::Variable};
  if (blocks || records) return trailer_hint(head, setup);
  if (FramingHint other = other_reading_hint(head, setup, true); other.guess != FramingGuess::None) return other;
  if (FramingHint trailer = trailer_hint(head, setup); trailer.guess != FramingGuess::None) return trailer;
  if (setup.frame != RecordFrame{}) return {};
  long length = fixed_record_length(head.bytes, head.total, setup.recordLength);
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

// The words of FRAME that give frame, in the order the README lists them.
std::string frame_words(const RecordFrame& frame) {
  std::string words;
  auto add = [&words](const char* word, int32_t count) {
    if (count == 0) return;
    words += std::string(words.empty() ? "" : " ") + word + " " + std::to_string(count);
  };
  if (frame.littleEndian || frame.lengthOfData) {
    words = "RDW";
    if (frame.littleEndian) words += " LE";
    if (frame.lengthOfData) words += " DATA";
  }
  add("HEADER", frame.header);
  add("TRAILER", frame.trailer);
  add("BEFORE", frame.before);
  add("AFTER", frame.after);
  return words;
}

const char* recfm_name(RecordFormat format) { return format == RecordFormat::VariableBlocked ? "VB" : "V"; }

// How the descriptors were found written: after a header, low byte first,
// without their own length.
std::string descriptors_found(const RecordFrame& frame) {
  std::string found;
  if (frame.header > 0)
    found += CONSOLE_TEXT("先頭の ") + std::to_string(frame.header) + CONSOLE_TEXT(" バイトの後から、");
  if (frame.littleEndian && frame.lengthOfData)
    return found + CONSOLE_TEXT("長さが下位バイトから書かれ、記述子の 4 バイトを含まない");
  if (frame.littleEndian) return found + CONSOLE_TEXT("長さが下位バイトから書かれた");
  if (frame.lengthOfData) return found + CONSOLE_TEXT("長さに記述子の 4 バイトを含まない");
  return found;
}

// The settings that read the input: RECFM, and FRAME or none.
void say_descriptors(const FramingHint& hint) {
  std::string words = frame_words(hint.frame);
  std::string found = descriptors_found(hint.frame);
  if (words.empty()) {
    SAY("ヒント：入力は%s記述子でつながっているようです。RECFM=%s で、FRAME なしで読めます\n", found.c_str(),
        recfm_name(hint.format));
    return;
  }
  SAY("ヒント：入力は%s記述子でつながっているようです。RECFM=%s、FRAME=%s で読めます\n", found.c_str(),
      recfm_name(hint.format), words.c_str());
}

void say_trailer(const FramingHint& hint) {
  SAY("ヒント：入力はオフセット %ld まで記述子でつながり、後の %d バイトは記述子ではありません。"
      "ファイルのトレーラのようです。FRAME=%s で読めます\n",
      hint.length, static_cast<int>(hint.frame.trailer), frame_words(hint.frame).c_str());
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
  // The bytes of fixed records and lines are not weighed against a frame:
  // it was set for what they hold.
  bool framed = setup.frame != RecordFrame{};
  switch (setup.format) {
    case RecordFormat::Fixed: return framed ? FramingHint{} : fixed_framing_hint(head, setup);
    case RecordFormat::Lines: return framed ? FramingHint{} : cut_lines_hint(head);
    default: return descriptors_hint(head, setup);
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
    case FramingGuess::Descriptors: say_descriptors(hint); break;
    case FramingGuess::Trailer: say_trailer(hint); break;
  }
  return 1;
}
