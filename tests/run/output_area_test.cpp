/*
 * Checks where the output starts on a worksheet and whether it fits there. Each table row fills a
 * definition and an end of the existing data; place_output_area makes a start of them, which
 * overlaps_existing_data compares with that same end. The column limit and the end of a range are
 * tested apart, on plain numbers.
 */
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
  // When appending (openMode 2), a relative part counts from just past the end: B2 gives column 5
  // + 1 + 1 = 7 and row 10 + 1 + 1 = 12. An absolute part stands as given.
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

class PlaceOutputArea : public ::testing::TestWithParam<Placement> {};

}  // namespace

TEST_P(PlaceOutputArea, PlacesLocateAndTestsTheOverlap) {
  const Placement& p = GetParam();
  ConversionDefinition definition;
  definition.locateGiven = p.given;
  definition.locateColumn = p.column;
  definition.locateRow = p.row;
  definition.locateColumnAbsolute = p.columnAbsolute;
  definition.locateRowAbsolute = p.rowAbsolute;
  SheetCursor existingEnd = p.openMode == 2 ? SheetCursor{10, 5} : SheetCursor{};
  OutputArea area = place_output_area(definition, existingEnd, p.openMode);
  EXPECT_EQ(area.column, p.placedColumn);
  EXPECT_EQ(area.row, p.placedRow);
  EXPECT_EQ(overlaps_existing_data(area, existingEnd), p.overlaps);
  EXPECT_EQ(definition.locateColumn, p.column);  // the definition stays as read
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaceOutputArea, ::testing::ValuesIn(kPlacements), CaseIndexName());

TEST(PlaceOutputArea, RowsMustStayWithinColumnIV) {
  // Column IV has index 255: 6 columns from 250 end on it, 7 go past. A negative start counts as
  // past it too.
  EXPECT_FALSE(passes_last_column(0, 256));
  EXPECT_TRUE(passes_last_column(1, 256));
  EXPECT_FALSE(passes_last_column(250, 6));
  EXPECT_TRUE(passes_last_column(250, 7));
  EXPECT_TRUE(passes_last_column(-1, 1));
}

TEST(RangeEnd, TakesTheWiderOfRowAndRun) {
  // The row ends at 5 + 2 - 1 = 6; a run reaching 9 wins.
  EXPECT_EQ(range_end_column(5, 2, 0), 6);
  EXPECT_EQ(range_end_column(5, 2, 9), 9);
  EXPECT_EQ(range_end_column(0, 0, 0), 0);
}
