// The layout guess over many files of random layouts (layout_generator.h):
// the share of field starts, types and record lengths it finds must stay
// above its marks. bench/guess_accuracy_report prints the figures.
#include <gtest/gtest.h>

#include "guess/layout_generator.h"

TEST(LayoutAccuracy, FindsMostStartsTypesAndLengths) {
  std::mt19937_64 rng(20261221);
  GuessTally tally;
  for (int i = 0; i < 240; ++i) tally.add(measure_guess(generate_file(rng)));
  EXPECT_EQ(tally.files, 240);
  EXPECT_GE(tally.startsFound * 100, tally.starts * 90) << tally.startsFound << " of " << tally.starts;
  EXPECT_GE(tally.typesFound * 100, tally.fields * 90) << tally.typesFound << " of " << tally.fields;
  EXPECT_GE(tally.lengthsFound * 100, tally.files * 95) << tally.lengthsFound << " of " << tally.files;
}
