/*
 * Builds an ascending list of record numbers from up to three runs, each starting past the one
 * before so that no number repeats.
 */
#include "guess/record_sample.h"

#include <algorithm>

std::vector<int64_t> sample_record_numbers(int64_t total, size_t most) {
  std::vector<int64_t> numbers;
  const auto wanted = static_cast<int64_t>(most);
  if (total <= wanted) {
    for (int64_t n = 1; n <= total; ++n) numbers.push_back(n);
    return numbers;
  }
  int64_t third = wanted / 3;
  int64_t middle = std::max(third + 1, total / 2 - third / 2);
  // The last run also takes the division's remainder: 200 of 1000 gives 1-66, 467-532 and
  // 933-1000.
  int64_t last = total - (wanted - 2 * third) + 1;
  for (int64_t n = 1; n <= third; ++n) numbers.push_back(n);
  for (int64_t n = middle; n < middle + third && n < last; ++n) numbers.push_back(n);
  for (int64_t n = std::max(last, numbers.back() + 1); n <= total; ++n) numbers.push_back(n);
  return numbers;
}
