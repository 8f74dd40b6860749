#include "run/output_area.h"

#include <gtest/gtest.h>
#include "support/case_names.h"

namespace {

struct Placement {
  const char* name;
  bool given;
  int16_t column;
  int32_t row;
  bool columnAbsolute;
  bool rowAbsolute;
  int openMode;
  int16_t placedColumn;
  int32_t placedRow;
  bool overlaps;
};

// The existing worksheet ends at row index 10 and column index 5.
const Placement kPlacements[] = {
    {"new worksheet keeps LOCATE", true, 1, 1, false, false, 1, 1, 1, false},
    {"append without LOCATE follows the old rows", false, 0, 0, false, false, 2, 0, 11, false},
    {"append with relative B2", true, 1, 1, false, false, 2, 7, 12, false},
    {"append with absolute A$5$ overlaps", true, 0, 4, true, true, 2, 0, 4, true},
    {"append with absolute A$11$ is taken", true, 0, 10, true, true, 2, 0, 10, false},
    {"append with a relative row only", true, 2, 0, true, false, 2, 2, 11, false},
};

class OutputArea : public ::testing::TestWithParam<Placement> {};

}  // namespace

TEST_P(OutputArea, PlacesLocateAndTestsTheOverlap) {
  const Placement& p = GetParam();
  ConversionDefinition definition;
  definition.locateGiven = p.given;
  definition.locateColumn = p.column;
  definition.locateRow = p.row;
  definition.locateColumnAbsolute = p.columnAbsolute;
  definition.locateRowAbsolute = p.rowAbsolute;
  SheetCursor existingEnd = p.openMode == 2 ? SheetCursor{10, 5} : SheetCursor{};
  place_output_area(definition, existingEnd, p.openMode);
  EXPECT_EQ(definition.locateColumn, p.placedColumn);
  EXPECT_EQ(definition.locateRow, p.placedRow);
  EXPECT_EQ(overlaps_existing_data(definition, existingEnd), p.overlaps);
}

INSTANTIATE_TEST_SUITE_P(Cases, OutputArea, ::testing::ValuesIn(kPlacements),
                         CaseIndexName());

TEST(OutputArea, RowsMustStayWithinColumnIV) {
  ConversionDefinition definition;
  definition.locateColumn = 0;
  EXPECT_FALSE(passes_last_column(definition, 256));
  definition.locateColumn = 1;
  EXPECT_TRUE(passes_last_column(definition, 256));
  definition.locateColumn = 250;
  EXPECT_FALSE(passes_last_column(definition, 6));
  EXPECT_TRUE(passes_last_column(definition, 7));
  definition.locateColumn = -1;
  EXPECT_TRUE(passes_last_column(definition, 1));
}

TEST(RangeEnd, TakesTheWiderOfRowAndRun) {
  EXPECT_EQ(range_end_column(5, 2, 0), 6);
  EXPECT_EQ(range_end_column(5, 2, 9), 9);
  EXPECT_EQ(range_end_column(0, 0, 0), 0);
}
