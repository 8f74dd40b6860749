// Rows encoded at once into a WJ2 worksheet's buffer against the same rows
// written cell by cell through a sink: over random layouts of every field
// type, records and settings, the two files must hold the same bytes.
#include "run/row_cells.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "run/row_assembly.h"
#include "support/console_capture.h"
#include "support/scratch_file.h"
#include "support/temp_dir.h"
#include "wj2/worksheet_file.h"

namespace {

// Hands every cell on to a worksheet: the same records, one by one, never
// a row at once (it is no WorksheetFile itself).
class PassOn : public CellSink {
 public:
  explicit PassOn(WorksheetFile& sheet) : sheet_(sheet) {}
  int write_blank(int32_t row, int16_t column, uint8_t format) override {
    return sheet_.write_blank(row, column, format);
  }
  int write_integer(int32_t row, int16_t column, int16_t value, uint8_t format) override {
    return sheet_.write_integer(row, column, value, format);
  }
  int write_number(int32_t row, int16_t column, double value, uint8_t format) override {
    return sheet_.write_number(row, column, value, format);
  }
  int write_label(int32_t row, int16_t column, std::string_view text, char prefix) override {
    return sheet_.write_label(row, column, text, prefix);
  }

 private:
  WorksheetFile& sheet_;
};

void random_layout(std::mt19937& random, FieldLayout& layout) {
  const char types[] = {'E', 'J', 'K', 'N', 'Z', 'P', 'B', 'U', 'S'};
  const char formats[] = {'L', 'C', 'R', 'V', 'F', ',', '%', 'G', '+'};
  layout.fieldCount = static_cast<int16_t>(1 + random() % 40);
  for (int i = 0; i < layout.fieldCount; ++i) {
    auto length = static_cast<int16_t>(1 + (random() % 20 == 0 ? random() % kMaxFieldLength : random() % 10));
    auto decimals = static_cast<uint8_t>(random() % 9);
    layout.fields[static_cast<size_t>(i)] =
        FieldSpec{length, types[random() % 9], formats[random() % 9], random() % 3 == 0 ? kNoDecimals : decimals};
  }
}

}  // namespace

TEST(RowCells, RowsAtOnceAreTheBytesOfTheCellsOneByOne) {
  std::mt19937 random(3);
  TempDir dir;
  auto definition = std::make_unique<ConversionDefinition>();
  auto record = std::make_unique<WorkBuffer>();
  GaijiTable gaiji;
  WorksheetFile atOnce, passed;
  atOnce.start_writing(scratch_file(dir.file("atOnce")), kOpenNew);
  passed.start_writing(scratch_file(dir.file("passed")), kOpenNew);
  PassOn passOn(passed);
  for (int round = 0; round < 300; ++round) {
    random_layout(random, definition->layouts[0]);
    definition->zeroOutput = random() % 2;
    definition->spaceOutput = random() % 2;
    definition->decimalOutput = random() % 2;
    definition->locateColumn = static_cast<int16_t>(random() % 4 == 0 ? 200 + random() % 40 : 0);
    for (unsigned char& byte : *record) byte = static_cast<unsigned char>(random() % 3 ? "0123 -.\x40\xF1\xD1"[random() % 11] : random());
    SheetCursor atOnceCursor{round, 0}, passedCursor{round, 0};
    CellOutput atOnceCells{atOnce, atOnceCursor, *definition};
    CellOutput passedCells{passOn, passedCursor, *definition};
    RowContext atOnceRows{*definition, gaiji, atOnceCells, atOnceCursor};
    RowContext passedRows{*definition, gaiji, passedCells, passedCursor};
    ConsoleCapture capture;  // rows past column IV fail with a message, the same for both
    ASSERT_EQ(write_row(*record, 0, true, atOnceRows), write_row(*record, 0, true, passedRows)) << round;
    ASSERT_EQ(atOnceCursor.column, passedCursor.column) << round;
  }
  ASSERT_TRUE(atOnce.close());
  ASSERT_TRUE(passed.close());
  std::string bytes = dir.read("atOnce");
  EXPECT_GT(bytes.size(), 10000u);
  EXPECT_TRUE(bytes == dir.read("passed"));
}
