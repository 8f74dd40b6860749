// The framing hints of records that each end with a line end, as a
// property over random correct setups (correct_setups.h): read as fixed
// records of the ruler's length, the hint proposes RECFM=L only where no
// record holds a LF before its end and the ruler has no P, B or U field,
// and else the ruler one line end longer, which then reads them without a
// hint; read as lines, a hint names the fixed records exactly where LF
// bytes inside them cut them. The same records without line ends read as
// V or VB are fixed-length records of the ruler's length, never of another.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <random>
#include <string>

#include "run/framing_hints.h"
#include "support/correct_setups.h"
#include "support/record_fixture.h"

namespace {

InputHead head_of(const std::string& bytes) {
  InputHead head;
  keep_head(head, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return head;
}

bool holds_lf(const fixture::CorrectSetup& setup) {
  return std::any_of(setup.records.begin(), setup.records.end(),
                     [](const std::string& record) { return record.find('\n') != std::string::npos; });
}

FramingSetup framing(RecordFormat format, long length, bool lineEndField, bool binaryFields) {
  FramingSetup setup;
  setup.format = format;
  setup.recordLength = length;
  setup.lineEndField = lineEndField;
  setup.binaryFields = binaryFields;
  return setup;
}

class LineEndHintProperty : public testing::TestWithParam<int> {};

}  // namespace

TEST_P(LineEndHintProperty, ProposesWhatReadsTheRecordsWhole) {
  int fixedFound = 0, fixedMade = 0, cutFound = 0, cutMade = 0, descriptorsFound = 0, descriptorsMade = 0;
  for (int n = 0; n < 300; ++n) {
    std::mt19937 random(static_cast<unsigned>(GetParam() * 1000003 + n));
    fixture::CorrectSetup setup = fixture::make_correct_setup(random);
    if (setup.records.size() < 2) continue;
    const std::string end = random() % 2 ? "\n" : "\r\n";
    const InputHead lined = head_of(fixture::lines(setup.records, end));
    const long length = setup.length();
    const auto withEnd = length + static_cast<long>(end.size());
    const bool inside = holds_lf(setup), binary = setup.has_letter("PBU");
    const std::string what = setup.shape + " " + setup.ruler() + (end.size() == 2 ? " CR LF" : " LF");

    FramingHint hint = framing_hint(lined, framing(RecordFormat::Fixed, length, false, binary));
    if (inside) {
      EXPECT_NE(hint.guess, FramingGuess::Lines) << "RECFM=L would cut a record: " << what;
    }
    if (inside || binary) {
      ++fixedMade;
      fixedFound += hint.guess == FramingGuess::FixedLines && hint.length == withEnd;
    } else {
      EXPECT_EQ(hint.guess, FramingGuess::Lines) << what;
    }
    if (hint.guess == FramingGuess::FixedLines) {
      EXPECT_EQ(hint.length, withEnd) << what;
      FramingSetup followed = framing(RecordFormat::Fixed, withEnd, true, binary);
      EXPECT_EQ(framing_hint(lined, followed).guess, FramingGuess::None) << "the ruler proposed: " << what;
    }

    FramingHint asLines = framing_hint(lined, framing(RecordFormat::Lines, length, false, binary));
    if (inside) {
      ++cutMade;
      cutFound += asLines.guess == FramingGuess::FixedLines && asLines.length == withEnd;
    } else {
      EXPECT_EQ(asLines.guess, FramingGuess::None) << "lines read whole: " << what;
    }
    if (asLines.guess != FramingGuess::None) {
      EXPECT_EQ(asLines.length, withEnd) << what;
    }

    const InputHead fixed = head_of(setup.bytes());
    for (RecordFormat format : {RecordFormat::Variable, RecordFormat::VariableBlocked}) {
      FramingHint asDescriptors = framing_hint(fixed, framing(format, length, false, binary));
      if (asDescriptors.guess == FramingGuess::Fixed) {
        EXPECT_EQ(asDescriptors.length, length) << what;
      }
      if (setup.shape == "mixed" && setup.records.size() >= 20) {
        ++descriptorsMade;
        descriptorsFound += asDescriptors.guess == FramingGuess::Fixed;
      }
    }
  }
  std::cout << "fixed records with line ends named: " << fixedFound << " of " << fixedMade << "\n"
            << "lines cut inside records named: " << cutFound << " of " << cutMade << "\n"
            << "fixed records read as V or VB named: " << descriptorsFound << " of " << descriptorsMade << "\n";
  EXPECT_GE(fixedFound, fixedMade * 9 / 10);
  EXPECT_GE(cutFound, cutMade * 9 / 10);
  EXPECT_GE(descriptorsFound, descriptorsMade * 3 / 4);
}

INSTANTIATE_TEST_SUITE_P(Shards, LineEndHintProperty, testing::Range(0, 4));
