#include "guess/layout_guess.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "definition/conversion_definition.h"
#include "guess/segment_costs.h"

namespace {

constexpr double kUnreached = std::numeric_limits<double>::infinity();

// What a field costs whatever its bytes: a few bits for its place in the
// ruler and more for every record, so that a boundary must be shown by
// most records, not by chance in a few. A B field pays a little more, so
// that bytes of no kind stay S.
constexpr double kFieldBits = 24.0;
constexpr double kFieldBitsPerRecord = 2.0;
constexpr double kBinaryBitsPerRecord = 0.5;

// The longest field of each number kind considered: the digits of a zoned
// or ASCII number a host writes, and a packed decimal of 31 digits.
constexpr int kMaxNumberDigits = 31;
constexpr int kMaxPackedLength = 16;

// The cheapest way found to describe the columns before an end.
struct Step {
  double bits = kUnreached;
  size_t start = 0;
  FieldKind kind = FieldKind::Skip;
};

struct TextCandidate {
  FieldKind kind;
  std::unique_ptr<TextCosts> costs;
};

struct NumberCandidate {
  FieldKind kind;
  std::unique_ptr<NumberCosts> costs;
};

std::vector<TextCandidate> text_candidates(const RecordSample& sample, bool textLines) {
  std::vector<TextCandidate> candidates;
  for (FieldKind kind : {FieldKind::Ebcdic, FieldKind::MixedEbcdic, FieldKind::Jis8, FieldKind::Jef}) {
    if (textLines && kind != FieldKind::Jis8) continue;
    candidates.push_back({kind, std::make_unique<TextCosts>(sample, kind, kMaxFieldLength)});
  }
  return candidates;
}

std::vector<NumberCandidate> number_candidates(const RecordSample& sample, bool textLines) {
  std::vector<NumberCandidate> candidates;
  auto add = [&](FieldKind kind, int maxLength) {
    candidates.push_back({kind, std::make_unique<NumberCosts>(sample, kind, maxLength)});
  };
  add(FieldKind::JisNumber, kMaxNumberDigits);
  if (textLines) return candidates;
  add(FieldKind::Zoned, kMaxNumberDigits);
  add(FieldKind::Packed, kMaxPackedLength);
  add(FieldKind::Binary, kMaxBinaryLength);
  return candidates;
}

// The lengths a field of the kind may have: J whole pairs, B a halfword,
// fullword or doubleword.
bool allowed_length(FieldKind kind, int length) {
  if (kind == FieldKind::Jef) return length % 2 == 0;
  if (kind == FieldKind::Binary) return length == 2 || length == 4 || length == 8;
  return true;
}

// Which columns hold the same byte in every record (all of them that long).
std::vector<bool> constant_columns(const RecordSample& sample) {
  size_t width = sample.width();
  std::vector<bool> constant(width, true);
  const std::string& first = sample.records.front();
  for (size_t i = 0; i < width; ++i) {
    for (const std::string& record : sample.records) {
      if (i >= record.size() || i >= first.size() || record[i] != first[i]) {
        constant[i] = false;
        break;
      }
    }
  }
  return constant;
}

void offer(Step& step, double bits, size_t start, FieldKind kind) {
  if (bits < step.bits) step = {bits, start, kind};
}

class Segmenter {
 public:
  Segmenter(const RecordSample& sample, bool textLines)
      : sample_(sample),
        width_(sample.width()),
        texts_(text_candidates(sample, textLines)),
        numbers_(number_candidates(sample, textLines)),
        constant_(constant_columns(sample)),
        best_(width_ + 1),
        openSkip_(width_ + 1) {
    auto records = static_cast<double>(sample.records.size());
    fieldBits_ = kFieldBits + kFieldBitsPerRecord * records;
    binaryBits_ = fieldBits_ + kBinaryBitsPerRecord * records;
    best_[0].bits = 0;
  }

  GuessedLayout run() {
    for (size_t end = 1; end <= width_; ++end) {
      offer_texts(end);
      offer_numbers(end);
      offer_skip(end);
      offer_constant(end);
    }
    return trace();
  }

 private:
  // The text fields that end here; their costs move on to this end.
  void offer_texts(size_t end) {
    for (TextCandidate& candidate : texts_) {
      candidate.costs->end_at(end);
      for (int length = 1; length <= candidate.costs->longest(); ++length) {
        if (!allowed_length(candidate.kind, length)) continue;
        size_t start = end - static_cast<size_t>(length);
        offer(best_[end], best_[start].bits + fieldBits_ + candidate.costs->bits(length), start, candidate.kind);
      }
    }
  }

  void offer_numbers(size_t end) {
    for (const NumberCandidate& candidate : numbers_) {
      int longest = static_cast<int>(std::min<size_t>(static_cast<size_t>(candidate.costs->max_length()), end));
      double fixed = candidate.kind == FieldKind::Binary ? binaryBits_ : fieldBits_;
      for (int length = 1; length <= longest; ++length) {
        if (!allowed_length(candidate.kind, length)) continue;
        size_t start = end - static_cast<size_t>(length);
        offer(best_[end], best_[start].bits + fixed + candidate.costs->bits(start, length), start, candidate.kind);
      }
    }
  }

  // An S field of any length: it pays a raw byte for every byte a record has.
  void offer_skip(size_t end) {
    double bytes = 0;
    for (const std::string& record : sample_.records) bytes += end <= record.size() ? 1 : 0;
    Step& open = openSkip_[end];
    offer(open, best_[end - 1].bits + fieldBits_, end - 1, FieldKind::Skip);
    offer(open, openSkip_[end - 1].bits, openSkip_[end - 1].start, FieldKind::Skip);
    open.bits += bytes * kRawByteBits;
    offer(best_[end], open.bits, open.start, FieldKind::Skip);
  }

  // Bytes the same in every record: written down once.
  void offer_constant(size_t end) {
    for (size_t length = 1; length <= end && constant_[end - length]; ++length) {
      size_t start = end - length;
      offer(best_[end], best_[start].bits + fieldBits_ + kRawByteBits * static_cast<double>(length), start,
            FieldKind::Constant);
    }
  }

  GuessedLayout trace() const {
    GuessedLayout layout;
    layout.bits = best_[width_].bits;
    for (size_t end = width_; end > 0;) {
      const Step& step = best_[end];
      layout.fields.push_back({step.start, end - step.start, step.kind});
      end = step.start;
    }
    std::reverse(layout.fields.begin(), layout.fields.end());
    return layout;
  }

  const RecordSample& sample_;
  size_t width_;
  std::vector<TextCandidate> texts_;
  std::vector<NumberCandidate> numbers_;
  std::vector<bool> constant_;
  std::vector<Step> best_;
  std::vector<Step> openSkip_;  // the cheapest whose last field is an S that ends here
  double fieldBits_ = 0;
  double binaryBits_ = 0;
};

// A mixed text that never shifts out is plain EBCDIC text.
void settle_mixed_text(const RecordSample& sample, GuessedLayout& layout) {
  for (GuessedField& field : layout.fields) {
    if (field.kind != FieldKind::MixedEbcdic) continue;
    bool shifts = false;
    for (const std::string& record : sample.records) {
      for (size_t i = field.offset; i < field.offset + field.length && i < record.size(); ++i)
        shifts = shifts || record[i] == '\x0E';
    }
    if (!shifts) field.kind = FieldKind::Ebcdic;
  }
}

}  // namespace

GuessedLayout guess_layout(const RecordSample& sample, bool textLines) {
  if (sample.records.empty() || sample.width() == 0) return {};
  GuessedLayout layout = Segmenter(sample, textLines).run();
  settle_mixed_text(sample, layout);
  return layout;
}
