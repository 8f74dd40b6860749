#include "run/framing_hints.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>
#include <utility>

#include "platform/console.h"

namespace {

constexpr size_t kDescriptorSize = 4;
constexpr size_t kMostRecords = 8192;   // the longest ruler
constexpr size_t kLineCandidates = 8;   // line ends tried as the end of line 1
constexpr size_t kLeastRepeats = 3;     // descriptors seen one after the other at least
constexpr size_t kLeastRecords = 8;     // records of a length seen at least to find it repeat
constexpr double kClearScore = 0.08;    // the bytes agree this often at least at the length found
constexpr double kPeakFactor = 1.5;     // a record length agrees this much more often than the lengths beside it
constexpr double kNearBest = 0.9;       // a length that divides the best one and agrees nearly as well is the one
constexpr double kDivisorShare = 0.6;   // a length that divides the best one and agrees this well is the one
constexpr double kRulerFarBelow = 0.7;  // the ruler's length agrees clearly less often
constexpr double kLeastEvidence = 6.0;  // standard errors the length found agrees more often than the ruler's
constexpr double kLeastExcess = 24.0;   // agreeing pairs beyond the ruler's share: more than chance gives

// Blanks (EBCDIC and ASCII) and low-values: long runs of them agree at
// every distance and say nothing about the record length.
bool is_filler(unsigned char byte) { return byte == 0x40 || byte == 0x20 || byte == 0x00; }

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

// Text of any line lengths: no control byte but tab, CR, LF, and a LF at
// the end.
bool text_lines(const InputHead& head, size_t lineEnds, LineShape& shape) {
  const std::vector<unsigned char>& b = head.bytes;
  if (lineEnds < 2 || (head.whole() && b.back() != '\n')) return false;
  bool crlf = true;
  for (size_t i = 0; i < b.size(); ++i) {
    unsigned char c = b[i];
    if (c < 0x20 && c != '\t' && c != '\r' && c != '\n') return false;
    if (c == '\n') crlf = crlf && i > 0 && b[i - 1] == '\r';
  }
  shape = {true, crlf, 0};
  return true;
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

// How many standard errors of their difference the share of agreeing
// pairs of more stands above that of fewer.
double standard_errors(const RepeatCount& more, const RepeatCount& fewer) {
  auto compared = static_cast<double>(more.compared + fewer.compared);
  double pooled = static_cast<double>(more.same + fewer.same) / compared;
  double error = std::sqrt(pooled * (1.0 - pooled) *
                           (1.0 / static_cast<double>(more.compared) + 1.0 / static_cast<double>(fewer.compared)));
  return error > 0.0 ? (more.score() - fewer.score()) / error : 0.0;
}

// Whether records of length found explain the bytes clearly better than the
// ruler's: never a length the ruler's is a multiple of (digits that repeat
// within a record), or one that is a multiple of the ruler's (records of
// two kinds that take turns); the ruler's length agrees far less often, by
// more pairs than a few records of like bytes give by chance, and by many
// standard errors.
bool explains_better(const unsigned char* bytes, size_t size, size_t found, size_t ruler) {
  if (ruler % found == 0 || found % ruler == 0) return false;
  RepeatCount atFound = repeat_count(bytes, size, found);
  RepeatCount atRuler = repeat_count(bytes, size, ruler);
  if (atFound.compared == 0 || atRuler.compared == 0) return false;
  double rulerShare = atRuler.score();
  if (rulerShare >= kRulerFarBelow * atFound.score()) return false;
  double excess = static_cast<double>(atFound.same) - rulerShare * static_cast<double>(atFound.compared);
  return excess >= kLeastExcess && standard_errors(atFound, atRuler) >= kLeastEvidence;
}

// The length the records repeat at: of the lengths the input's size is a
// multiple of, the one its bytes agree at most often, or the shortest length
// it is a multiple of that agrees nearly as often (records whose values
// repeat every other record agree best at twice their length). 0 for none,
// or when it does not explain the bytes clearly better than the ruler's.
long repeat_length(const InputHead& head, long recordLength) {
  const unsigned char* bytes = head.bytes.data();
  size_t size = head.bytes.size();
  if (recordLength <= 0 || static_cast<size_t>(recordLength) * kLeastRecords > size) return 0;
  std::vector<std::pair<size_t, double>> scores;  // by length, ascending
  size_t bestLag = 0;
  double best = 0.0;
  for (size_t lag = 2; lag <= kMostRecords && lag * kLeastRecords <= size; ++lag) {
    if (head.total % static_cast<int64_t>(lag) != 0) continue;
    double score = repeat_score(bytes, size, lag);
    scores.emplace_back(lag, score);
    if (score > best) std::tie(bestLag, best) = std::make_pair(lag, score);
  }
  if (best < kClearScore) return 0;
  // A shorter length stands out from the lengths beside it, as a record
  // length does; a short run of like bytes agrees about as well one byte on.
  auto stands_out = [&](size_t lag, double score) {
    double beside = std::max(repeat_score(bytes, size, lag - 1), repeat_score(bytes, size, lag + 1));
    return score >= kPeakFactor * beside;
  };
  if (!stands_out(bestLag, best)) return 0;
  auto found = std::find_if(scores.begin(), scores.end(), [&](const auto& s) {
    if (s.first == bestLag) return true;
    if (bestLag % s.first != 0) return false;
    return s.second >= kNearBest * best || (s.second >= kDivisorShare * best && stands_out(s.first, s.second));
  });
  if (!explains_better(bytes, size, found->first, static_cast<size_t>(recordLength))) return 0;
  return static_cast<long>(found->first);
}

}  // namespace

void keep_head(InputHead& head, const unsigned char* bytes, size_t count) {
  size_t kept = std::min(count, InputHead::kSize - std::min(head.bytes.size(), InputHead::kSize));
  head.bytes.insert(head.bytes.end(), bytes, bytes + kept);
  head.total += static_cast<int64_t>(count);
}

double repeat_score(const unsigned char* bytes, size_t size, size_t lag) {
  return repeat_count(bytes, size, lag).score();
}

RepeatCount repeat_count(const unsigned char* bytes, size_t size, size_t lag) {
  if (lag == 0 || lag >= size) return {};
  // Counted without branches, in blocks whose counts fit a byte, so that the
  // compiler can compare many pairs at once: this runs over every length tried.
  constexpr size_t kBlock = 255;
  size_t pairs = size - lag;
  size_t same = 0;
  size_t bothFiller = 0;
  for (size_t start = 0; start < pairs; start += kBlock) {
    size_t end = std::min(pairs, start + kBlock);
    uint8_t blockSame = 0;
    uint8_t blockFiller = 0;
    for (size_t i = start; i < end; ++i) {
      unsigned char here = bytes[i];
      unsigned char there = bytes[i + lag];
      auto filler = static_cast<uint8_t>(int{is_filler(here)} & int{is_filler(there)});
      blockFiller = static_cast<uint8_t>(blockFiller + filler);
      blockSame = static_cast<uint8_t>(blockSame + ((here == there) & !filler));
    }
    same += blockSame;
    bothFiller += blockFiller;
  }
  return {same, pairs - bothFiller};
}

FramingHint fixed_framing_hint(const InputHead& head, long recordLength, bool lineEndField) {
  if (head.bytes.size() < kDescriptorSize) return {};
  if (chains_as_blocks(head)) return {FramingGuess::VariableBlocked};
  bool sameLength = false;
  if (chains_as_records(head, recordLength, sameLength) && !sameLength) return {FramingGuess::Variable};
  LineShape lines = line_shape(head);
  if (lines.lines && static_cast<long>(lines.length) == recordLength) {
    if (lineEndField) return {};
    return {FramingGuess::LineEnds, lines.crlf};
  }
  if (lines.lines) return {FramingGuess::Lines, lines.crlf};
  long length = repeat_length(head, recordLength);
  if (length > 0) return {FramingGuess::Length, false, length};
  return {};
}

FramingHint varying_framing_hint(const InputHead& head, RecordFormat format) {
  if (head.bytes.size() < kDescriptorSize) return {};
  bool blocks = chains_as_blocks(head);
  bool sameLength = false;
  if (format == RecordFormat::Variable && blocks) return {FramingGuess::VariableBlocked};
  if (format == RecordFormat::VariableBlocked && !blocks && chains_as_records(head, 0, sameLength))
    return {FramingGuess::Variable};
  return {};
}

int say_framing_hint(const FramingHint& hint, long recordLength) {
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
    case FramingGuess::Length: {
      long difference = std::labs(hint.length - recordLength);
      const char* shorter = hint.length > recordLength ? CONSOLE_TEXT("短い") : CONSOLE_TEXT("長い");
      SAY("ヒント：入力は %ld バイトごとに繰り返しているようです。項目定義（1 行目）の %ld バイトは %ld "
          "バイト%sようです\n",
          hint.length, recordLength, difference, shorter);
      break;
    }
  }
  return 1;
}
