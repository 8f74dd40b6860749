// The layout guess over generated extracts (extract_generator.h): headers,
// trailers, a second detail kind, fillers, constant parts, halfwords,
// dates and text lines must come out as a user would write them, above the
// marks below. bench/guess_accuracy_report prints the figures, on seeds of
// its own.
#include <gtest/gtest.h>

#include "guess/extract_measure.h"

namespace {

void expect_share_at_least(const char* what, const ShareCount& count, double mark) {
  EXPECT_GE(count.percent(), mark) << what << ": " << count.found << " of " << count.total;
}

}  // namespace

TEST(ExtractAccuracy, FindsKindsFieldsAndDatesAsAUserWould) {
  std::mt19937_64 rng(20270104);
  ExtractTally tally;
  for (int i = 0; i < 40; ++i) tally.add(measure_extract(generate_extract(rng)));
  expect_share_at_least("record lengths and RECFM", tally.shapes, 100);
  expect_share_at_least("field starts", tally.starts, 98);
  expect_share_at_least("field types", tally.types, 98);
  expect_share_at_least("record-type rules", tally.rules, 95);
  expect_share_at_least("D on dates", tally.dates, 90);
  EXPECT_EQ(tally.rulesOnDetails, 0);
}

// Every record of a generated fixed-length extract has the file's length,
// and its kind's fields tile it: the measure's premise.
TEST(ExtractAccuracy, GeneratedRecordsAreAsLongAsTheirLayouts) {
  std::mt19937_64 rng(5);
  for (int i = 0; i < 30; ++i) {
    GeneratedExtract file = generate_extract(rng);
    if (file.format != RecordFormat::Fixed) continue;
    for (size_t r = 0; r < file.records.size(); ++r) {
      const ExtractField& last = file.kinds[file.kindOf[r]].fields.back();
      ASSERT_EQ(file.records[r].size(), file.recordLength) << "file " << i << " record " << r;
      ASSERT_EQ(last.offset + last.length, file.recordLength) << "file " << i << " record " << r;
    }
  }
}
