#include "guess/record_shape.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "guess/layout_guess.h"

namespace {

// Bytes looked at to score a period, and to weigh the best periods by the
// layouts they give.
constexpr size_t kScoredBytes = size_t{1} << 18;
constexpr size_t kFewScoredBytes = size_t{1} << 12;
constexpr size_t kSegmentedBytes = size_t{24} << 10;
// Periods whose scores lie this close to the best are weighed by their layouts.
constexpr double kNearTie = 0.04;
constexpr size_t kMostWeighed = 6;
constexpr double kMultipleMargin = 0.03;
// How far, against the chosen period, a period it is a multiple of must
// stand out to be the record length.
constexpr double kBaseProminence = 0.9;
// A period that agrees this nearly as well as the chosen one needs to
// stand out only this far against it; one that agrees less than the
// second share is no record at all.
constexpr double kBaseAgreement = 0.78;
constexpr double kBaseStanding = 0.9;
constexpr double kHalfAgreement = 0.6;
// The least agreement that shows a period at all.
constexpr double kLeastAgreement = 0.2;
// The fewest records a period must give to be scored.
constexpr size_t kLeastRecords = 3;
// Periods scored in full when a first look ranks every period.
constexpr size_t kFirstLook = 64;

unsigned halfword(std::string_view bytes, size_t at) {
  return static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) << 8 | static_cast<unsigned char>(bytes[at + 1]);
}

// A record descriptor word at `at`: its length (5 or more, counting
// itself) and two zero bytes; 0 when there is none.
size_t descriptor_at(std::string_view bytes, size_t at) {
  if (at + 4 > bytes.size() || bytes[at + 2] != 0 || bytes[at + 3] != 0) return 0;
  size_t length = halfword(bytes, at);
  return length >= 5 ? length : 0;
}

// How a chain of descriptors went: to its end exactly, past it (the bytes
// are the start of a longer file), or broken by a byte that is none.
enum class Chain { Whole, Cut, Broken };

// Walks the records from `at` to `end`, counting them into shape and
// keeping up to `most` in records (when given).
Chain walk_records(std::string_view bytes, size_t at, size_t end, RecordShape& shape, std::vector<std::string>* records,
                   size_t most) {
  while (at < end) {
    if (at + 4 > end) return Chain::Cut;
    size_t length = descriptor_at(bytes, at);
    if (length == 0) return Chain::Broken;
    if (at + length > end) return Chain::Cut;
    shape.length = std::max(shape.length, length - 4);
    if (records && records->size() < most) records->emplace_back(bytes.substr(at + 4, length - 4));
    ++shape.records;
    at += length;
  }
  return Chain::Whole;
}

// A block descriptor: the 2-byte form, or the extended 4-byte one.
size_t block_at(std::string_view bytes, size_t at) {
  if (at + 4 > bytes.size()) return 0;
  auto first = static_cast<unsigned char>(bytes[at]);
  if (first & 0x80) {
    return (size_t{first & 0x7Fu} << 24) | size_t{halfword(bytes, at + 1)} << 8 |
           static_cast<unsigned char>(bytes[at + 3]);
  }
  return descriptor_at(bytes, at) >= 8 ? halfword(bytes, at) : 0;
}

// Blocks each filled exactly by its records, to the end of the bytes (or
// past it, when they are the start of a longer file).
bool walk_blocks(std::string_view bytes, bool wholeFile, RecordShape& shape, std::vector<std::string>* records,
                 size_t most) {
  for (size_t at = 0; at < bytes.size();) {
    size_t length = block_at(bytes, at);
    if (length < 8) return false;
    if (at + length > bytes.size()) return !wholeFile && shape.records > 1;
    if (walk_records(bytes, at + 4, at + length, shape, records, most) != Chain::Whole) return false;
    at += length;
  }
  return shape.records > 1;
}

bool walk_variable(std::string_view bytes, bool wholeFile, RecordShape& shape, std::vector<std::string>* records,
                   size_t most) {
  Chain chain = walk_records(bytes, 0, bytes.size(), shape, records, most);
  return (chain == Chain::Whole || (chain == Chain::Cut && !wholeFile)) && shape.records > 1;
}

// Text lines: bytes of text only (ASCII, Shift-JIS, tabs), ended by LF or
// CR LF, at least two of them.
bool looks_like_lines(std::string_view bytes, bool wholeFile, RecordShape& shape) {
  size_t lineStart = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == '\n') {
      size_t end = i > lineStart && bytes[i - 1] == '\r' ? i - 1 : i;
      shape.length = std::max(shape.length, end - lineStart);
      ++shape.records;
      lineStart = i + 1;
    } else if ((byte < 0x20 && byte != '\t' && byte != '\r') || byte == 0x7F || byte == 0xFF) {
      return false;
    }
  }
  if (wholeFile && lineStart != bytes.size()) return false;
  return shape.records > 1;
}

// A coarse class of a byte: its high nibble, with the blanks, low-values
// and high-values apart.
constexpr size_t kByteGroups = 20;
int group_of(unsigned char byte) {
  switch (byte) {
    case 0x00: return 16;
    case 0x20: return 17;
    case 0x40: return 18;
    case 0xFF: return 19;
    default: return byte >> 4;
  }
}

int byte_group(unsigned char byte) {
  static const std::array<uint8_t, 256> groups = [] {
    std::array<uint8_t, 256> table{};
    for (int b = 0; b < 256; ++b)
      table[static_cast<size_t>(b)] = static_cast<uint8_t>(group_of(static_cast<unsigned char>(b)));
    return table;
  }();
  return groups[byte];
}

// How alike the records of this period are, column by column: the chance
// that two different records have bytes of one group in a column, averaged
// over the columns. The estimate is unbiased, so that a multiple of the
// period, with fewer and longer records, scores as well and no better; a
// shorter period puts different columns together and scores worse.
double column_agreement(std::string_view bytes, size_t period) {
  size_t rows = std::min(bytes.size(), kScoredBytes) / period;
  if (rows < kLeastRecords) return 0;
  std::vector<std::array<int, kByteGroups>> counts(period);
  for (auto& column : counts) column.fill(0);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  for (size_t row = 0; row < rows; ++row) {
    for (size_t j = 0; j < period; ++j) ++counts[j][static_cast<size_t>(byte_group(data[row * period + j]))];
  }
  double sum = 0;
  for (const auto& column : counts) {
    double pairs = 0;
    for (int count : column) pairs += static_cast<double>(count) * (count - 1);
    sum += pairs;
  }
  return sum / (static_cast<double>(rows) * static_cast<double>(rows - 1) * static_cast<double>(period));
}

// A quick measure of the same for a first look over every period: the
// share of bytes whose group is that of the byte a period further on.
double next_record_agreement(std::string_view bytes, size_t period) {
  if (bytes.size() <= period) return 0;
  size_t compared = std::min(bytes.size() - period, std::max(kFewScoredBytes, 2 * period));
  size_t alike = 0;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  for (size_t i = 0; i < compared; ++i) alike += byte_group(data[i]) == byte_group(data[i + period]);
  return static_cast<double>(alike) / static_cast<double>(compared);
}

struct Period {
  size_t length;
  double score;
};

void sort_best_first(std::vector<Period>& periods) {
  std::sort(periods.begin(), periods.end(), [](const Period& a, const Period& b) { return a.score > b.score; });
}

// The periods worth scoring: those that divide the file's size, else those
// up to the longest record that agree best at a first look.
std::vector<size_t> candidate_periods(std::string_view bytes, uint64_t fileSize, bool divisorsOnly) {
  size_t longest = std::min(kMaxGuessedLength, bytes.size() / kLeastRecords);
  std::vector<Period> periods;
  for (size_t p = 1; p <= longest; ++p) {
    if (divisorsOnly && fileSize % p == 0) periods.push_back({p, 0});
    if (!divisorsOnly) periods.push_back({p, next_record_agreement(bytes, p)});
  }
  sort_best_first(periods);
  if (!divisorsOnly && periods.size() > kFirstLook) periods.resize(kFirstLook);
  std::vector<size_t> lengths;
  for (const Period& period : periods) lengths.push_back(period.length);
  return lengths;
}

std::vector<Period> scored_periods(std::string_view bytes, uint64_t fileSize, bool divisorsOnly) {
  std::vector<Period> periods;
  for (size_t p : candidate_periods(bytes, fileSize, divisorsOnly)) periods.push_back({p, column_agreement(bytes, p)});
  sort_best_first(periods);
  return periods;
}

// The periods that score about as well as the best: of those that are
// multiples of another only the double stays, which the layouts then weigh
// against the single. Best first, a few at most.
std::vector<size_t> near_ties(const std::vector<Period>& periods) {
  std::vector<size_t> close;
  for (const Period& period : periods) {
    if (period.score >= periods.front().score - kNearTie) close.push_back(period.length);
  }
  auto kept = [&](size_t length) {
    return std::none_of(close.begin(), close.end(),
                        [&](size_t other) { return other < length && length % other == 0 && length != 2 * other; });
  };
  std::vector<size_t> ties;
  for (size_t length : close) {
    if (kept(length) && ties.size() < kMostWeighed) ties.push_back(length);
  }
  return ties;
}

// The bits a layout guess needs for the records of this period in the
// first `bytes` bytes, a byte.
double layout_bits_per_byte(std::string_view bytes, size_t period) {
  size_t rows = bytes.size() / period;
  RecordSample sample;
  for (size_t row = 0; row < rows; ++row) sample.records.emplace_back(bytes.substr(row * period, period));
  return guess_layout(sample).bits / static_cast<double>(rows * period);
}

// Among the near ties, the period whose records the layout guess describes
// in the fewest bits, over the same bytes for each. A multiple of another
// tie must do clearly better than it: its longer records let fields run on
// over a record's end, which saves a little where a record begins as the
// one before it ends (a letter after a zoned number reads as its sign).
size_t weigh_near_ties(std::string_view bytes, const std::vector<size_t>& ties) {
  if (ties.size() == 1) return ties.front();
  size_t longest = *std::max_element(ties.begin(), ties.end());
  std::string_view weighed = bytes.substr(0, std::max(kSegmentedBytes, 4 * longest));
  size_t chosen = 0;
  double fewest = 0;
  for (size_t tie : ties) {
    auto divisors =
        std::count_if(ties.begin(), ties.end(), [&](size_t other) { return other < tie && tie % other == 0; });
    double bits = layout_bits_per_byte(weighed, tie) * (1 + kMultipleMargin * static_cast<double>(divisors));
    if (chosen == 0 || bits < fewest) {
      fewest = bits;
      chosen = tie;
    }
  }
  return chosen;
}

// How much better a period agrees than the periods one byte shorter and
// longer: a record length stands far out, a period that only happens to
// divide the file's size does not (its neighbour may be the multiple of
// the length).
double prominence(std::string_view bytes, const Period& period) {
  double before = period.length > 1 ? column_agreement(bytes, period.length - 1) : 0;
  return period.score - std::max(before, column_agreement(bytes, period.length + 1));
}

bool stands_out(std::string_view bytes, const Period& period) { return prominence(bytes, period) > kNearTie; }

// The shortest period that the chosen one is a multiple of and that agrees
// nearly as well and stands out far enough: records grouped in pages (a
// header, the details, a trailer) repeat with the page, and agree better
// so, but the record agrees nearly as well and stands out too, and is what
// a ruler describes. Half a record agrees in some columns only.
size_t shortest_base(std::string_view bytes, std::vector<Period> periods, size_t chosen) {
  // Longest first, each weighed against the base found so far: half a
  // record is weighed against the record, not against the page.
  std::sort(periods.begin(), periods.end(), [](const Period& a, const Period& b) { return a.length > b.length; });
  size_t base = chosen;
  double baseScore = column_agreement(bytes, chosen);
  double baseStanding = prominence(bytes, {chosen, baseScore});
  for (const Period& period : periods) {
    if (period.length >= base || base % period.length != 0) continue;
    double standing = prominence(bytes, period);
    double least = kBaseProminence * baseStanding;
    bool record = period.score >= kBaseAgreement * baseScore && standing >= kBaseStanding * least;
    if (!record && !(standing >= least && period.score >= kHalfAgreement * baseScore)) continue;
    base = period.length;
    baseScore = period.score;
    baseStanding = standing;
  }
  return base;
}

RecordShape fixed_shape(std::string_view bytes, uint64_t fileSize) {
  std::vector<Period> periods = scored_periods(bytes, fileSize, true);
  if (periods.empty() || periods.front().score < kLeastAgreement || !stands_out(bytes, periods.front())) {
    std::vector<Period> more = scored_periods(bytes, fileSize, false);
    periods.insert(periods.end(), more.begin(), more.end());
    sort_best_first(periods);
  }
  RecordShape shape;
  if (periods.empty() || periods.front().score < kLeastAgreement) return shape;
  shape.length = shortest_base(bytes, periods, weigh_near_ties(bytes, near_ties(periods)));
  shape.records = static_cast<size_t>(fileSize / shape.length);
  return shape;
}

}  // namespace

RecordShape guess_record_shape(std::string_view bytes, uint64_t fileSize) {
  bool wholeFile = bytes.size() >= fileSize;
  RecordShape shape;
  shape.format = RecordFormat::VariableBlocked;
  if (walk_blocks(bytes, wholeFile, shape, nullptr, 0)) return shape;
  shape = {RecordFormat::Variable, 0, 0};
  if (walk_variable(bytes, wholeFile, shape, nullptr, 0)) return shape;
  shape = {RecordFormat::Lines, 0, 0};
  if (looks_like_lines(bytes, wholeFile, shape)) return shape;
  return fixed_shape(bytes, fileSize);
}

std::vector<std::string> split_records(std::string_view bytes, const RecordShape& shape, size_t most) {
  std::vector<std::string> records;
  RecordShape walked;
  switch (shape.format) {
    case RecordFormat::VariableBlocked: walk_blocks(bytes, false, walked, &records, most); break;
    case RecordFormat::Variable: walk_variable(bytes, false, walked, &records, most); break;
    case RecordFormat::Lines:
      for (size_t start = 0; start < bytes.size() && records.size() < most;) {
        size_t end = std::min(bytes.find('\n', start), bytes.size());
        size_t text = end > start && bytes[end - 1] == '\r' ? end - 1 : end;
        records.emplace_back(bytes.substr(start, text - start));
        start = end + 1;
      }
      break;
    case RecordFormat::Fixed:
      for (size_t at = 0; shape.length > 0 && at + shape.length <= bytes.size() && records.size() < most;
           at += shape.length)
        records.emplace_back(bytes.substr(at, shape.length));
      break;
  }
  return records;
}
