/*
 * Checks the width limit of a worksheet row and the length of an input record, on definitions
 * built in memory from counts. check_widest_row gives the larger layout's fields plus the header
 * items of both lists, or -1 with a console message once that passes 256. S fields take no cell
 * there, yet compute_record_length counts their bytes.
 */
#include "cli/row_extent.h"

#include <gtest/gtest.h>

#include "support/console_capture.h"

namespace {

FieldLayout layout_of(int eFields, int sFields) {
  FieldLayout layout;
  for (int i = 0; i < eFields + sFields; ++i) layout.fields[i] = {1, i < eFields ? 'E' : 'S', 'L', kNoDecimals};
  layout.fieldCount = static_cast<int16_t>(eFields + sFields);
  return layout;
}

ConversionDefinition definition_with(int mainFields, int extendedFields, int headers) {
  ConversionDefinition definition;
  // The 40 S fields are there to be left out: were they counted, 250 + 40 + 6 would pass 256 and
  // the exact-limit test would fail.
  definition.layouts[0] = layout_of(mainFields, 40);
  definition.layouts[1] = layout_of(extendedFields, 0);
  definition.layoutCount = 2;
  definition.head1Items.resize(static_cast<size_t>(headers / 2));
  // The second list takes the rest, so an odd count loses nothing: 7 gives 3 and 4.
  definition.head2Items.resize(static_cast<size_t>(headers - headers / 2));
  return definition;
}

}  // namespace

TEST(WidestRow, AllowsExactly256CellsInAnyLayout) {
  ConsoleCapture capture;
  EXPECT_EQ(check_widest_row(definition_with(250, 3, 6)), 256);
  EXPECT_EQ(check_widest_row(definition_with(3, 250, 6)), 256);
  EXPECT_EQ(capture.bytes(), "");
}

TEST(WidestRow, RefusesOneMoreFieldOrItem) {
  for (auto definition : {definition_with(251, 0, 6), definition_with(250, 0, 7), definition_with(1, 251, 6)}) {
    ConsoleCapture capture;
    EXPECT_EQ(check_widest_row(definition), -1);
    EXPECT_EQ(capture.text(), "HEAD1, HEAD2, フィールドの指定の数が多すぎます  (Max 256 個)\n");
  }
}

// RECNO's cell leads every row: it counts as one cell more.
TEST(WidestRow, TheRecordNumberTakesACell) {
  ConsoleCapture capture;
  ConversionDefinition definition = definition_with(249, 3, 6);
  definition.recordNumbers = true;
  EXPECT_EQ(check_widest_row(definition), 256);
  // One field more makes 250 + 6 items + 1 record number = 257.
  definition.layouts[0] = layout_of(250, 0);
  EXPECT_EQ(check_widest_row(definition), -1);
}

TEST(WidestRow, NoLayoutGivesZero) { EXPECT_EQ(check_widest_row(ConversionDefinition{}), 0); }

TEST(RecordLength, CountsSEntries) {
  ConversionDefinition definition;
  definition.layouts[0].fields[0] = {3, 'E', 'L', kNoDecimals};
  definition.layouts[0].fields[1] = {5, 'S', ' ', kNoDecimals};
  definition.layouts[0].fields[2] = {2, 'Z', 'V', kNoDecimals};
  definition.layouts[0].fieldCount = 3;
  definition.layoutCount = 1;
  EXPECT_EQ(compute_record_length(definition), 10);
}
