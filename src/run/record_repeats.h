// The lengths fixed-length records repeat at, from the input's first bytes:
// bytes a record length apart agree far more often than bytes at other
// distances (the same field of the next record). The framing hints ask
// whether a length other than the ruler's explains the bytes beyond doubt,
// and whether the bytes are fixed-length records at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The pairs of bytes lag positions apart that are not both blanks or
// low-values, and those of them that agree.
struct RepeatCount {
  size_t same = 0;
  size_t compared = 0;

  double score() const { return compared == 0 ? 0.0 : static_cast<double>(same) / static_cast<double>(compared); }
};

RepeatCount repeat_count(const unsigned char* bytes, size_t size, size_t lag);

// The agreement of the bytes with the bytes lag positions later, 0 to 1,
// over the pairs that are not both blanks or low-values: high at the length
// fixed-length records repeat at.
double repeat_score(const unsigned char* bytes, size_t size, size_t lag);

// The length the records of bytes (the first of total bytes) repeat at,
// when it explains them beyond doubt better than the ruler's recordLength;
// else 0. Never a length that recordLength is a multiple of, nor one that
// is a multiple of it.
long other_record_length(const std::vector<unsigned char>& bytes, int64_t total, long recordLength);

// The length the bytes are fixed-length records of beyond doubt, against
// the lengths beside it: the ruler's recordLength where it is one, else a
// length that also explains them better than the ruler's (never a multiple
// of it, nor one it is a multiple of); 0 when they show none.
long fixed_record_length(const std::vector<unsigned char>& bytes, int64_t total, long recordLength);
