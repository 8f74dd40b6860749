// The framing hint's repeat score against the plain count it stands for:
// the pairs a lag apart that agree, over the pairs that are not both filler.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "run/record_repeats.h"

namespace {

double plain_repeat_score(const std::vector<unsigned char>& bytes, size_t lag) {
  if (lag == 0 || lag >= bytes.size()) return 0.0;
  auto filler = [](unsigned char b) { return b == 0x40 || b == 0x20 || b == 0x00; };
  size_t same = 0;
  size_t compared = 0;
  for (size_t i = 0; i + lag < bytes.size(); ++i) {
    if (filler(bytes[i]) && filler(bytes[i + lag])) continue;
    ++compared;
    same += bytes[i] == bytes[i + lag];
  }
  return compared == 0 ? 0.0 : static_cast<double>(same) / static_cast<double>(compared);
}

}  // namespace

// Sizes around the counting blocks (255 pairs), inputs of few byte values
// (most pairs agree, so the counts pass a byte's range) and all filler.
TEST(RepeatScore, IsThePlainShareOfAgreeingPairs) {
  std::mt19937 random(7);
  const unsigned char alphabet[] = {0xF1, 0x40, 0x20, 0x00, 0xC1, 0x81};
  for (int round = 0; round < 400; ++round) {
    size_t size = round < 40 ? static_cast<size_t>(round) * 13 : 1 + random() % 5000;
    size_t first = random() % 3;  // one kind alone: bytes that all agree (F1) or all filler
    size_t kinds = 1 + random() % (6 - first);
    std::vector<unsigned char> bytes(size);
    for (unsigned char& byte : bytes)
      byte = random() % 16 == 0 ? static_cast<unsigned char>(random()) : alphabet[first + random() % kinds];
    for (size_t lag : {size_t{0}, size_t{1}, size_t{2}, size_t{7}, size_t{255}, size_t{256}, size / 2, size}) {
      EXPECT_EQ(repeat_score(bytes.data(), size, lag), plain_repeat_score(bytes, lag))
          << "size " << size << " lag " << lag;
    }
  }
}
