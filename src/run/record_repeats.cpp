#include "run/record_repeats.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace {

constexpr size_t kMostRecords = 8192;   // the longest ruler
constexpr size_t kLeastRecords = 8;     // records of a length seen at least to find it repeat
constexpr double kClearScore = 0.08;    // the bytes agree this often at least at the length found
constexpr double kPeakFactor = 1.5;     // a record length agrees this much more often than the lengths beside it
constexpr double kNearBest = 0.9;       // a length that divides the best one and agrees nearly as well is the one
constexpr double kDivisorShare = 0.6;   // a length that divides the best one and agrees this well is the one
constexpr double kFarBelow = 0.7;       // the other length agrees clearly less often
constexpr double kLeastEvidence = 6.0;  // standard errors the length found agrees more often than the other
constexpr double kLeastExcess = 24.0;   // agreeing pairs beyond the other's share: more than chance gives

// Blanks (EBCDIC and ASCII) and low-values: long runs of them agree at
// every distance and say nothing about the record length.
bool is_filler(unsigned char byte) { return byte == 0x40 || byte == 0x20 || byte == 0x00; }

// The length the records repeat at: of the lengths the input's size is a
// multiple of, the one its bytes agree at most often, or the shortest length
// it is a multiple of that agrees nearly as often (records whose values
// repeat every other record agree best at twice their length). 0 for none.
size_t best_repeat_length(const std::vector<unsigned char>& head, int64_t total) {
  const unsigned char* bytes = head.data();
  size_t size = head.size();
  std::vector<std::pair<size_t, double>> scores;  // by length, ascending
  size_t bestLag = 0;
  double best = 0.0;
  for (size_t lag = 2; lag <= kMostRecords && lag * kLeastRecords <= size; ++lag) {
    if (total % static_cast<int64_t>(lag) != 0) continue;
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
  return found->first;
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

// Whether records of length found explain the bytes clearly better than
// those of length other: never a length other is a multiple of (digits that
// repeat within a record), or one that is a multiple of other (records of
// two kinds that take turns); other agrees far less often, by more pairs
// than a few records of like bytes give by chance, and by many standard
// errors.
bool explains_better(const std::vector<unsigned char>& head, size_t found, size_t other) {
  if (other % found == 0 || found % other == 0) return false;
  RepeatCount atFound = repeat_count(head.data(), head.size(), found);
  RepeatCount atOther = repeat_count(head.data(), head.size(), other);
  if (atFound.compared == 0 || atOther.compared == 0) return false;
  double otherShare = atOther.score();
  if (otherShare >= kFarBelow * atFound.score()) return false;
  double excess = static_cast<double>(atFound.same) - otherShare * static_cast<double>(atFound.compared);
  return excess >= kLeastExcess && standard_errors(atFound, atOther) >= kLeastEvidence;
}

}  // namespace

double repeat_score(const unsigned char* bytes, size_t size, size_t lag) {
  return repeat_count(bytes, size, lag).score();
}

RepeatCount repeat_count(const unsigned char* bytes, size_t size, size_t lag) {
  if (lag == 0 || lag >= size) return {};
  // Counted without branches, in blocks whose counts fit a byte, so that the
  // compiler can compare many pairs at once: this runs over every length
  // tried. A block of whole 16-byte vectors leaves no pair to a scalar tail.
  constexpr size_t kBlock = 240;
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

long other_record_length(const std::vector<unsigned char>& bytes, int64_t total, long recordLength) {
  if (recordLength <= 0 || static_cast<size_t>(recordLength) * kLeastRecords > bytes.size()) return 0;
  size_t found = best_repeat_length(bytes, total);
  if (found == 0 || !explains_better(bytes, found, static_cast<size_t>(recordLength))) return 0;
  return static_cast<long>(found);
}

long fixed_record_length(const std::vector<unsigned char>& bytes, int64_t total, long recordLength) {
  auto clearly_fixed = [&](size_t length) {
    return length >= 3 && length * kLeastRecords <= bytes.size() && total % static_cast<int64_t>(length) == 0 &&
           explains_better(bytes, length, length - 1) && explains_better(bytes, length, length + 1);
  };
  if (recordLength > 0 && clearly_fixed(static_cast<size_t>(recordLength))) return recordLength;
  size_t found = best_repeat_length(bytes, total);
  if (found == 0 || (recordLength > 0 && !explains_better(bytes, found, static_cast<size_t>(recordLength)))) return 0;
  return clearly_fixed(found) ? static_cast<long>(found) : 0;
}
