// The bits that candidate fields cost over a sample of records, each kind
// under its own alphabet (kind_alphabets.h), for every start and length at
// once: a field of text pays nothing for the blanks that end it in a record,
// a number nothing for the zeros (or blanks, or sign bytes of B) that lead
// it, so that a field that takes its neighbour's padding pays for it. Bytes
// a short record lacks count as padding.
#pragma once

#include <cstddef>
#include <vector>

#include "guess/field_kind.h"
#include "guess/kind_alphabets.h"
#include "guess/record_sample.h"

// The costs of text fields (E, mixed E, K, J) that end at one column; the
// end moves right a column at a time.
class TextCosts {
 public:
  TextCosts(const RecordSample& sample, FieldKind kind, int maxLength);
  // Moves the end to column end: 1 first, then each next column in turn.
  void end_at(size_t end);
  // The bits of the field of length bytes that ends at the end; length is
  // 1..longest(), even for J.
  double bits(int length) const { return suffix_[static_cast<size_t>(length)]; }
  // The longest field that can end at the end: the kind's limit, or the end itself.
  int longest() const { return longest_; }

 private:
  ByteClass class_at(size_t record, size_t column) const;
  void end_single(size_t end);
  void end_pairs(size_t end);
  // The bits of every field that ends at end, into suffix_: the units' column
  // bits less those of the records whose padding reaches back over them.
  void sum_back(size_t end, int unit, const std::vector<double>& unitBits, const std::vector<int>& runs);

  const RecordSample& sample_;
  FieldKind kind_;
  int maxLength_;
  int longest_ = 0;
  double unitBits_;                 // a byte's bits, or a pair's for J
  std::vector<double> columnBits_;  // every record's bits of the column (of the pair starting there for J)
  std::vector<int> runs_[2];        // per record, the padding units that end at the end (J: by parity)
  std::vector<int> counts_;
  std::vector<double> suffix_;
};

// The costs of number fields (N, Z, P, B) for every start and length.
class NumberCosts {
 public:
  NumberCosts(const RecordSample& sample, FieldKind kind, int maxLength);
  // The bits of the field at start of length bytes (1..maxLength, inside the ruler).
  double bits(size_t start, int length) const {
    return table_[start * static_cast<size_t>(maxLength_) + static_cast<size_t>(length - 1)];
  }
  // The longest field of the kind considered.
  int max_length() const { return maxLength_; }

 private:
  void last_byte_bits(const RecordSample& sample);
  void fill_start(size_t start, const std::vector<int>& runs);

  FieldKind kind_;
  int maxLength_;
  size_t width_;
  std::vector<double> columnBits_;     // every record's bits of the byte inside a field
  std::vector<double> lastBits_;       // every record's bits of the byte ending a field
  std::vector<double> soleDigitBits_;  // Z: what a field of this byte alone pays more
  std::vector<int> counts_;
  std::vector<double> table_;
};
