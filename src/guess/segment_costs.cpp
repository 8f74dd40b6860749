/*
 * Prices candidate fields over the whole sample, in bits, for the layout search. Both classes
 * first total each column as if padding cost as much as data, then take back the charge for the
 * records whose padding reaches that column. Text pads at its end, so TextCosts keeps runs of
 * padding that grow as the field end moves right: end_at must be called for every end from 1 up,
 * in order. Numbers pad at their start, so NumberCosts walks the columns from the right and fills
 * a table of every start and length at once.
 */
#include "guess/segment_costs.h"

#include <algorithm>
#include <cmath>

namespace {

// A zoned number of one signed digit is much rarer than a one-letter code,
// whose letters A-I and J-R read as such digits: it pays these bits more
// for every record whose byte carries a sign.
constexpr double kSoleSignedDigitBits = 4.0;

// Padding is charged as valid here, so that sum_back and fill_start can take back exactly that
// amount where it does pad.
double class_bits(ByteClass byteClass, double validBits, double invalidBits) {
  return byteClass == ByteClass::Invalid ? invalidBits : validBits;
}

// The empirical entropy of the signs counted, in bits a sign.
double sign_entropy(const int (&counts)[3]) {
  int total = counts[0] + counts[1] + counts[2];
  double bits = 0;
  for (int count : counts) {
    // Skipping zero counts avoids log2(0), and the division by zero when no sign was counted.
    // Counts of 50, 50 and 0 give 1 bit a sign; 100, 0 and 0 give none.
    if (count == 0) continue;
    double share = static_cast<double>(count) / total;
    bits -= share * std::log2(share);
  }
  return bits;
}

// Turns a histogram of run lengths 0..top into counts of the runs at least d long.
void accumulate_from_top(std::vector<int>& counts, size_t top) {
  // With top 2, the histogram 2, 1, 3 becomes 6, 4, 3: six runs of any length, four of at least 1,
  // three of at least 2.
  for (size_t d = top; d-- > 0;) counts[d] += counts[d + 1];
}

}  // namespace

TextCosts::TextCosts(const RecordSample& sample, FieldKind kind, int maxLength)
    : sample_(sample), kind_(kind), maxLength_(kind == FieldKind::Jef ? maxLength & ~1 : maxLength) {
  size_t width = sample.width();
  bool pairs = kind == FieldKind::Jef;
  unitBits_ = byte_bits(kind) * (pairs ? 2 : 1);
  double invalidBits = kInvalidByteBits * (pairs ? 2 : 1);
  columnBits_.assign(width, 0.0);
  for (size_t r = 0; r < sample.records.size(); ++r) {
    const std::string& record = sample.records[r];
    for (size_t i = 0; i < width; ++i) {
      ByteClass byteClass = class_at(r, i);
      if (pairs) {
        // For J, column i holds the price of the pair that starts there, at odd and even columns
        // alike. A pair the record's end cuts short counts as padding, as it does in end_pairs.
        bool whole = i + 1 < record.size();
        byteClass = whole ? pair_class(static_cast<unsigned char>(record[i]), static_cast<unsigned char>(record[i + 1]))
                          : ByteClass::Pad;
      }
      columnBits_[i] += class_bits(byteClass, unitBits_, invalidBits);
    }
  }
  runs_[0].assign(sample.records.size(), 0);
  runs_[1].assign(sample.records.size(), 0);
  suffix_.assign(static_cast<size_t>(maxLength_) + 2, 0.0);
}

ByteClass TextCosts::class_at(size_t record, size_t column) const {
  const std::string& bytes = sample_.records[record];
  return column < bytes.size() ? byte_class(kind_, static_cast<unsigned char>(bytes[column])) : ByteClass::Pad;
}

void TextCosts::end_at(size_t end) {
  if (kind_ == FieldKind::Jef) {
    end_pairs(end);
  } else {
    end_single(end);
  }
}

void TextCosts::end_single(size_t end) {
  std::vector<int>& runs = runs_[0];
  for (size_t r = 0; r < runs.size(); ++r) runs[r] = class_at(r, end - 1) == ByteClass::Pad ? runs[r] + 1 : 0;
  longest_ = static_cast<int>(std::min<size_t>(static_cast<size_t>(maxLength_), end));
  sum_back(end, 1, columnBits_, runs);
}

void TextCosts::end_pairs(size_t end) {
  longest_ = static_cast<int>(std::min<size_t>(static_cast<size_t>(maxLength_), end & ~size_t{1}));
  if (end < 2) return;
  // The pair before this one ended two columns back, so odd and even ends each keep their own
  // runs.
  std::vector<int>& runs = runs_[end % 2];
  for (size_t r = 0; r < runs.size(); ++r) {
    const std::string& record = sample_.records[r];
    bool pad = end > record.size() || pair_class(static_cast<unsigned char>(record[end - 2]),
                                                 static_cast<unsigned char>(record[end - 1])) == ByteClass::Pad;
    runs[r] = pad ? runs[r] + 1 : 0;
  }
  sum_back(end, 2, columnBits_, runs);
}

void TextCosts::sum_back(size_t end, int unit, const std::vector<double>& unitBits, const std::vector<int>& runs) {
  auto units = static_cast<size_t>(longest_ / unit);
  counts_.assign(units + 2, 0);
  // A run longer than the longest field pads all of it, so it is counted at that length.
  for (int run : runs) ++counts_[std::min(static_cast<size_t>(run), units)];
  accumulate_from_top(counts_, units);
  suffix_[0] = 0;
  for (size_t j = 1; j <= units; ++j) {
    size_t column = end - j * static_cast<size_t>(unit);
    size_t length = j * static_cast<size_t>(unit);
    // The j-th unit from the end is free in the counts_[j] records whose run reaches it. With ten
    // records of valid E bytes, four of them ending in two or more blanks, the second byte from
    // the end costs 68 - 27.2 = 40.8 bits.
    suffix_[length] = suffix_[length - static_cast<size_t>(unit)] + unitBits[column] - unitBits_ * counts_[j];
  }
}

NumberCosts::NumberCosts(const RecordSample& sample, FieldKind kind, int maxLength)
    : kind_(kind), maxLength_(maxLength), width_(sample.width()) {
  double bits = byte_bits(kind);
  columnBits_.assign(width_, 0.0);
  for (const std::string& record : sample.records) {
    for (size_t i = 0; i < width_; ++i) {
      ByteClass byteClass =
          i < record.size() ? byte_class(kind, static_cast<unsigned char>(record[i])) : ByteClass::Pad;
      columnBits_[i] += class_bits(byteClass, bits, kInvalidByteBits);
    }
  }
  last_byte_bits(sample);
  table_.assign(width_ * static_cast<size_t>(maxLength_), 0.0);
  std::vector<int> runs(sample.records.size(), 0), zeros(runs), ones(runs);
  // From right to left, so that the run of padding starting at a column extends the one starting
  // just after it.
  for (size_t start = width_; start-- > 0;) {
    for (size_t r = 0; r < runs.size(); ++r) {
      const std::string& record = sample.records[r];
      int byte = start < record.size() ? static_cast<unsigned char>(record[start]) : -1;
      zeros[r] = byte <= 0 ? zeros[r] + 1 : 0;  // 00, or no byte
      ones[r] = byte == 0xFF ? ones[r] + 1 : 0;
      bool pad = byte < 0 || byte_class(kind, static_cast<unsigned char>(byte)) == ByteClass::Pad;
      // In binary, 00 and FF do not continue each other's run: in 00 00 FF the leading run is 2,
      // not 3.
      runs[r] = kind == FieldKind::Binary ? (byte == 0xFF ? ones[r] : zeros[r]) : pad ? runs[r] + 1 : 0;
    }
    fill_start(start, runs);
  }
}

// A Z or P field's last byte pays its digit and its sign, the sign as
// often as the column's signs vary: nothing when every record has the same.
void NumberCosts::last_byte_bits(const RecordSample& sample) {
  lastBits_.assign(width_, 0.0);
  soleDigitBits_.assign(width_, 0.0);
  bool signed_ = kind_ == FieldKind::Zoned || kind_ == FieldKind::Packed;
  for (size_t i = 0; i < width_; ++i) {
    int signs[3] = {0, 0, 0};
    int valid = 0, invalid = 0, missing = 0;
    for (const std::string& record : sample.records) {
      if (i >= record.size()) {
        ++missing;
        continue;
      }
      auto byte = static_cast<unsigned char>(record[i]);
      if (!valid_last_byte(kind_, byte)) {
        ++invalid;
        continue;
      }
      ++valid;
      if (signed_) ++signs[sign_of_last_byte(kind_, byte)];
    }
    // The sign's price depends on the whole column: with as many C as D and no F, each valid last
    // byte pays 3.32 + 1 bits.
    double validBits = signed_ ? kDigitBits + sign_entropy(signs) : byte_bits(kind_);
    lastBits_[i] = valid * validBits + invalid * kInvalidByteBits + missing * byte_bits(kind_);
    if (kind_ == FieldKind::Zoned) soleDigitBits_[i] = kSoleSignedDigitBits * (signs[0] + signs[1]);
  }
}

// The fields from start: each byte before the last pays its column's bits
// less those of the records whose leading padding reaches it.
void NumberCosts::fill_start(size_t start, const std::vector<int>& runs) {
  auto longest = static_cast<size_t>(std::min<size_t>(static_cast<size_t>(maxLength_), width_ - start));
  counts_.assign(longest + 2, 0);
  for (int run : runs) ++counts_[std::min(static_cast<size_t>(run), longest)];
  accumulate_from_top(counts_, longest);
  double bits = byte_bits(kind_);
  double inside = 0;
  double* row = &table_[start * static_cast<size_t>(maxLength_)];
  for (size_t length = 1; length <= longest; ++length) {
    // The last byte is added apart and gets no refund, so a number that is all zeros still pays
    // for one digit. For a single record F0 F0 F1 F2, length 4 costs 0 + 0 + 3.32 inside and 3.32
    // for the last byte. Lengths past the ruler's end keep 0 in the table and must not be read as
    // prices.
    row[length - 1] = inside + lastBits_[start + length - 1] + (length == 1 ? soleDigitBits_[start] : 0);
    inside += columnBits_[start + length - 1] - bits * counts_[length];
  }
}
