// The framing hint of a fixed-length input as a property: the first bytes
// of random correct setups (correct_setups.h) give no hint, and the same
// bytes under a ruler 1 to 16 bytes too short or too long give the record
// length they repeat at, wherever the records show it clearly. Each shard
// runs its own seeds; HOSHIZU_REPEAT_SETUPS sets how many (the figures of
// a longer run).
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <string>

#include "run/framing_hints.h"
#include "support/correct_setups.h"

namespace {

InputHead head_of(const std::string& bytes) {
  InputHead head;
  keep_head(head, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return head;
}

int setups_per_shard() {
  const char* setting = std::getenv("HOSHIZU_REPEAT_SETUPS");
  return setting ? std::atoi(setting) : 500;
}

struct Tally {
  int falseHints = 0;
  int setups = 0;
  std::map<std::string, std::pair<int, int>> found;  // by shape: wrong rulers found, made
};

FramingHint fixed_hint(const InputHead& head, long ruler) {
  FramingSetup setup;
  setup.recordLength = ruler;
  return framing_hint(head, setup);
}

// One wrong ruler over the setup's bytes: whether its hint names the length.
bool finds_length(const InputHead& head, long ruler, long length) {
  FramingHint hint = fixed_hint(head, ruler);
  return hint.guess == FramingGuess::Length && hint.length == length;
}

class RepetitionHintProperty : public testing::TestWithParam<int> {};

}  // namespace

TEST_P(RepetitionHintProperty, CorrectSetupsGiveNoHintAndWrongRulersTheLength) {
  Tally tally;
  for (int n = 0; n < setups_per_shard(); ++n) {
    std::mt19937 random(static_cast<unsigned>(GetParam() * 1000003 + n));
    fixture::CorrectSetup setup = fixture::make_correct_setup(random);
    InputHead head = head_of(setup.bytes());
    long length = setup.length();
    ++tally.setups;
    FramingHint hint = fixed_hint(head, length);
    if (hint.guess != FramingGuess::None) {
      ++tally.falseHints;
      ADD_FAILURE() << "a hint for a correct setup (" << setup.shape << ", " << setup.records.size() << " records):\n"
                    << setup.ruler() << "\nguess " << static_cast<int>(hint.guess) << " length " << hint.length;
    }
    int off = std::uniform_int_distribution<int>(1, 16)(random);
    bool many = setup.records.size() >= 20;
    auto& [found, made] = tally.found[setup.shape + (many ? "" : ", under 20 records")];
    if (off < length) {
      ++made;
      found += finds_length(head, length - off, length);
    }
    ++made;
    found += finds_length(head, length + off, length);
  }
  std::cout << "false hints: " << tally.falseHints << " of " << tally.setups << " setups\n";
  for (const auto& [shape, counts] : tally.found)
    std::cout << shape << ": wrong rulers found " << counts.first << " of " << counts.second << "\n";
  // Records of varied fields show their length in most setups of 20 records
  // or more; one narrow field or text alone often cannot, and is let be.
  for (const auto& [shape, least] : std::map<std::string, double>{{"mixed", 0.8}, {"keyed", 0.75}, {"occurs", 0.75}}) {
    auto [found, made] = tally.found[shape];
    EXPECT_GE(found, least * made) << shape << ": wrong rulers found " << found << " of " << made;
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, RepetitionHintProperty, testing::Range(0, 8));
