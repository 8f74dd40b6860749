/*
 * Drives the assembly of one worksheet row: header cells first, then the fields of a layout from
 * the LOCATE column on, with the row and column limits, the messages and the default column widths
 * that go with them. Most cases write into a RecordingSink, which keeps each cell as a line of
 * text, and capture the console to compare the message. The last part sends random number fields
 * both through write_row and through a plain path that reads each number from its text, and wants
 * the same cells bit for bit. The sink, cursor and definition are shared by the output and the row
 * context, so a test may change them between two writes.
 */
#include "run/row_assembly.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "convert/field_value.h"
#include "platform/cp932.h"

#include "support/console_capture.h"
#include "support/plain_reading.h"
#include "support/record_fixture.h"
#include "support/recording_sink.h"

namespace {

FieldSpec field(char type, int16_t length, char format) { return FieldSpec{length, type, format, kNoDecimals}; }

// An E item of 4 bytes at offset, captured from line 1 (HEAD1) or from
// every record (HEAD2, whose empty key every record carries).
HeaderItem header(int16_t offset) {
  HeaderItem item;
  item.lineNumber = 1;
  item.typeLetter = 'E';
  item.formatLetter = 'L';
  item.dataOffset = offset;
  item.dataLength = 4;
  return item;
}

// HEAD1 H1, HEAD2 H2, the layout E(4) S(2) Z(3), LOCATE column D.
class WriteRow : public ::testing::Test {
 protected:
  void SetUp() override {
    definition.head1Items.push_back(header(0));
    definition.head2Items.push_back(header(4));
    FieldLayout& layout = definition.layouts[0];
    layout.fields[0] = field('E', 4, 'L');
    layout.fields[1] = field('S', 2, ' ');
    layout.fields[2] = field('Z', 3, 'V');
    layout.fieldCount = 3;
    definition.layoutCount = 1;
    definition.locateColumn = 3;
    std::string heads = fixture::ebcdic("H1", 4) + fixture::ebcdic("H2", 4);
    // Puts H1 at bytes 0 to 3 and H2 at bytes 4 to 7, where the two header items look for them;
    // capture must run before these bytes are replaced below.
    std::copy(heads.begin(), heads.end(), record.begin());
    headers = HeaderValues(definition);
    ASSERT_EQ(headers.capture(record, 1, definition, TextTables{gaiji}), 0);
    // The data record overwrites bytes 0 to 8, so header cells showing H1 and H2 can only come
    // from the captured values.
    std::string bytes = fixture::ebcdic("NAME", 4) + "\xF9\xF9" + fixture::zoned(123, 3);
    std::copy(bytes.begin(), bytes.end(), record.begin());
    rows.headers = &headers;
  }

  int write(bool withHeaders) { return write_row(record, 0, withHeaders, rows); }

  // Members are initialised in the order they are declared, so whatever cells and rows are built
  // from must stand above them.
  ConversionDefinition definition;
  GaijiTable gaiji;
  RecordingSink sink;
  SheetCursor cursor;
  CellOutput cells{sink, cursor, definition};
  RowContext rows{definition, gaiji, cells, cursor};
  HeaderValues headers;
  WorkBuffer record{};
};

}  // namespace

// LOCATE column D is index 3: the headers take 3 and 4, NAME takes 5, the S field none and the
// number 6, which leaves the cursor at 7.
TEST_F(WriteRow, HeaderCellsThenFieldsFromTheLocateColumnAndSTakesNoColumn) {
  ASSERT_EQ(write(true), 0);
  EXPECT_EQ(sink.cells, (std::vector<std::string>{"D1 label 'H1", "E1 label 'H2", "F1 label 'NAME", "G1 integer 123"}));
  EXPECT_EQ(cursor.column, 7);
  EXPECT_EQ(cursor.row, 0);  // the caller moves the row
}

// The fields still start at F, index 3 + 2, so rows with and without headers line up in the same
// columns.
TEST_F(WriteRow, WithoutHeadersTheirColumnsStayEmpty) {
  ASSERT_EQ(write(false), 0);
  EXPECT_EQ(sink.cells, (std::vector<std::string>{"F1 label 'NAME", "G1 integer 123"}));
}

TEST_F(WriteRow, ASuppressedEmptyFieldStillTakesItsColumn) {
  definition.spaceOutput = false;
  // 0x40 is the EBCDIC space, so the name field is empty; the number must stay in G and not slide
  // into F.
  std::fill(record.begin(), record.begin() + 4, '\x40');
  ASSERT_EQ(write(false), 0);
  EXPECT_EQ(sink.cells, (std::vector<std::string>{"G1 integer 123"}));
}

TEST_F(WriteRow, Row8191IsWrittenAndRow8192RefusedBeforeAnyCell) {
  cursor.row = 8191;
  ASSERT_EQ(write(true), 0);
  EXPECT_EQ(sink.cells.size(), 4u);
  // Rows count from 0, so 8191 is the last of 8192. The cell count staying at 4 shows that the row
  // is checked before its first cell is written.
  cursor.row = 8192;
  ConsoleCapture capture;
  EXPECT_EQ(write(true), -1);
  EXPECT_EQ(capture.text(), "\n\nレコード数が８１９２件を越えました\n");
  EXPECT_EQ(sink.cells.size(), 4u);
}

TEST_F(WriteRow, ASheetWithMoreRowsTakesThemAndRefusesTheRowPastItsLast) {
  struct XlsxRows : RecordingSink {
    // The limit and the number in the message both come from the sink's row_count, so a sink with
    // larger sheets needs no change in write_row. Here the last index is 1048575.
    int32_t row_count() const override { return 1048576; }
  } xlsxSink;
  CellOutput xlsxCells{xlsxSink, cursor, definition};
  RowContext xlsxRows{definition, gaiji, xlsxCells, cursor};
  xlsxRows.headers = &headers;
  cursor.row = 1048575;
  ASSERT_EQ(write_row(record, 0, true, xlsxRows), 0);
  EXPECT_EQ(xlsxSink.cells.size(), 4u);
  cursor.row = 1048576;
  ConsoleCapture capture;
  EXPECT_EQ(write_row(record, 0, true, xlsxRows), -1);
  EXPECT_EQ(capture.text(), "\n\nレコード数が１０４８５７６件を越えました\n");
  EXPECT_EQ(xlsxSink.cells.size(), 4u);
}

// The cases cover the ends of the range: the largest int32_t, with its ten digits, and zero, which
// must give one digit and not an empty text.
TEST(RowCountText, SpellsTheSinksRowCountInFullWidthDigits) {
  struct Rows : RecordingSink {
    int32_t count = 0;
    int32_t row_count() const override { return count; }
  } sink;
  struct {
    int32_t count;
    const char* text;
  } cases[] = {{8192, "８１９２"}, {1048576, "１０４８５７６"}, {2147483647, "２１４７４８３６４７"}, {0, "０"}};
  for (const auto& c : cases) {
    sink.count = c.count;
    EXPECT_EQ(cp932::to_utf8(row_count_text(sink)), c.text) << c.count;
  }
}

TEST_F(WriteRow, AFailedCellEndsTheRow) {
  sink.fail = true;
  ConsoleCapture capture;
  EXPECT_EQ(write(true), -1);
  // Four cells are due but the message appears once, so the row stops at the first cell that
  // fails.
  EXPECT_EQ(capture.text(), "\n\nエラー：データの書き込みができません\n");
}

TEST_F(WriteRow, AnExtendedLayoutMayReachPastTheRecordAndReadsZeros) {
  // A layout of its own is not bound to the record length: an S field of
  // 8000 bytes and a K field behind it read the cleared buffer, never past it.
  FieldLayout& layout = definition.layouts[1];
  layout.fields[0] = field('S', 8190, ' ');
  layout.fields[1] = field('K', 10, 'L');
  layout.fieldCount = 2;
  definition.layoutCount = 2;
  record.fill('k');
  ASSERT_EQ(write_row(record, 1, false, rows), 0);
  // The S field covers bytes 0 to 8189 and takes no column, so the K field starts at byte 8190 and
  // still lands in F. The three k's are what the filled buffer holds from there; the zeros that
  // follow end the label.
  EXPECT_EQ(sink.cells, (std::vector<std::string>{"F1 label 'kkk"}));
}

// A lower-case n is taken here as a number type. K with R drops the trailing spaces and gets the
// prefix for right alignment, S succeeds without a cell or a column, and an unknown letter fails
// with a message.
TEST(FieldType, DispatchesOnTheTypeLetter) {
  ConversionDefinition definition;
  RecordingSink sink;
  SheetCursor cursor;
  CellOutput cells{sink, cursor, definition};
  char text[16] = "12.5";
  EXPECT_EQ(write_field_cell('n', 'V', text, kNoDecimals, cells, cursor), 0);
  std::snprintf(text, sizeof text, "abc  ");
  EXPECT_EQ(write_field_cell('K', 'R', text, kNoDecimals, cells, cursor), 0);
  EXPECT_EQ(write_field_cell('S', ' ', text, kNoDecimals, cells, cursor), 0);
  EXPECT_EQ(sink.cells, (std::vector<std::string>{"A1 number 12.500000", "B1 label \"abc"}));
  EXPECT_EQ(cursor.column, 2);
  ConsoleCapture capture;
  EXPECT_EQ(write_field_cell('Q', 'L', text, kNoDecimals, cells, cursor), -1);
  EXPECT_EQ(capture.text(), "エラー：function(field_type())で未定義のtypeがあります\n");
}

TEST(FieldType, NoCellGoesPastColumnIV) {
  ConversionDefinition definition;
  RecordingSink sink;
  // Column index 255 is IV, the last of 256. The first write fills it and moves the cursor to 256,
  // where the second is refused without a cell.
  SheetCursor cursor{0, 255};
  CellOutput cells{sink, cursor, definition};
  char text[8] = "x";
  EXPECT_EQ(write_field_cell('E', 'L', text, kNoDecimals, cells, cursor), 0);
  ConsoleCapture capture;
  EXPECT_EQ(write_field_cell('E', 'L', text, kNoDecimals, cells, cursor), -1);
  EXPECT_EQ(capture.text(), "エラー：出力の列がIV列を越えます  (LOCATEの列 + 項目数 > 256)\n");
  EXPECT_EQ(sink.cells.size(), 1u);
}

// Text types take their own length, Z and N one more (7 gives 8), and P two for each byte (4 gives
// 8). The cap is 240: P with 128 bytes would come to 256. For binary fields, 2 bytes hold at most
// 65535, five digits and a sign, hence 6; B and U share the same widths.
TEST(ColLength, WidthsByTypeCappedAtTheWidestColumn) {
  struct Case {
    int length;
    char type;
    int width;
  };
  for (Case c : {Case{10, 'E', 10}, Case{7, 'J', 7}, Case{239, 'K', 239}, Case{7, 'Z', 8}, Case{7, 'N', 8},
                 Case{4, 'P', 8}, Case{120, 'P', 240}, Case{128, 'P', 240}, Case{200, 'P', 240}, Case{239, 'Z', 240},
                 // A binary field's width holds its largest value's digits and a sign.
                 Case{1, 'B', 4}, Case{2, 'U', 6}, Case{4, 'B', 11}, Case{8, 'U', 21}, Case{8, 'B', 21}}) {
    EXPECT_EQ(default_column_width(c.length, c.type), c.width) << c.length << c.type;
  }
}

// S is among the reported letters because such a field has no column to give a width to; callers
// must leave it out before asking, as fill_default_widths does.
TEST(ColLength, OtherLettersAndLowerCaseAreReportedAndGiveTheLength) {
  for (char type : {'e', 'S', 'x'}) {
    ConsoleCapture capture;
    EXPECT_EQ(default_column_width(5, type), 5);
    EXPECT_EQ(capture.text(), "エラー：function(col_length())で未定義のtypeがあります\n") << type;
  }
}

TEST(FillDefaultWidths, HeadersThenNonSFieldsFromLocateAndSetWidthsWin) {
  ConversionDefinition definition;
  definition.head1Items.push_back(header(0));
  HeaderItem number = header(0);
  number.typeLetter = 'P';
  number.dataLength = 5;
  definition.head2Items.push_back(number);
  FieldLayout& layout = definition.layouts[0];
  layout.fields[0] = field('E', 10, 'L');
  layout.fields[1] = field('S', 3, ' ');
  layout.fields[2] = field('Z', 7, 'V');
  layout.fields[3] = field('N', 2, 'V');
  layout.fieldCount = 4;
  definition.locateColumn = 1;
  ColumnWidths widths{};
  widths[4] = 3;  // set by COL=E 3
  fill_default_widths(definition, widths);
  // From column 1: the E header gives 4, the P header of 5 bytes 10, the E field 10; the S field
  // is passed over. The Z field would give 8 but column 4 already holds 3, and the N field gives
  // 3. Zero means that no width is set.
  EXPECT_EQ(std::vector<int>(widths.begin(), widths.begin() + 7), (std::vector<int>{0, 4, 10, 10, 3, 3, 0}));
}

TEST(FillDefaultWidths, ColumnsPastIVGetNoWidth) {
  ConversionDefinition definition;
  FieldLayout& layout = definition.layouts[0];
  for (int i = 0; i < 4; ++i) layout.fields[static_cast<size_t>(i)] = field('E', 6, 'L');
  layout.fieldCount = 4;
  definition.locateColumn = 254;
  ColumnWidths widths{};
  fill_default_widths(definition, widths);
  EXPECT_EQ(widths[254], 6);
  EXPECT_EQ(widths[255], 6);
  // The four fields would take columns 254 to 257. The last two must be dropped, not written past
  // the array, so 254 of the 256 entries are still zero.
  EXPECT_EQ(std::count(widths.begin(), widths.end(), 0), 254);
}

namespace {

// Keeps every cell exactly: kind, place, format byte and the value's bits.
class ExactSink : public CellSink {
 public:
  std::vector<std::string> cells;
  int write_blank(int32_t row, int16_t column, uint8_t format) override { return add("blank", row, column, format, ""); }
  int write_integer(int32_t row, int16_t column, int16_t value, uint8_t format) override {
    return add("integer", row, column, format, std::to_string(value));
  }
  int write_number(int32_t row, int16_t column, double value, uint8_t format) override {
    uint64_t bits;
    // Comparing the bits tells apart values that print alike or compare equal, such as 0 and -0.
    std::memcpy(&bits, &value, sizeof bits);
    return add("number", row, column, format, std::to_string(bits));
  }
  int write_label(int32_t row, int16_t column, std::string_view text, char prefix) override {
    // A label call carries no format byte, so 0xFF fills its place and the lines keep one shape.
    return add("label", row, column, 0xFF, prefix + std::string(text));
  }

 private:
  int add(const char* kind, int32_t row, int16_t column, uint8_t format, const std::string& value) {
    cells.push_back(std::string(kind) + " " + std::to_string(row) + ":" + std::to_string(column) + " " +
                    std::to_string(format) + " " + value);
    return 0;
  }
};

// The plain number path of one field: the bytes, their plain reading's
// "%f" text, and the number cell reading that text; bytes that are no
// number give their hexadecimal text as a label, right-aligned unless the
// letter is L or C.
int plain_number_field(const WorkBuffer& record, long offset, const FieldSpec& field, CellOutput& out,
                       SheetCursor& cursor, const GaijiTable& gaiji) {
  std::string bytes(reinterpret_cast<const char*>(record.data()) + offset, static_cast<size_t>(field.length));
  PlainReading plain = plain_reading(field.typeLetter, bytes, field.decimals, TextTables{gaiji});
  FieldValue value;
  value.kind = plain.flaw == ValueFlaw::UnreadableNumber ? ValueKind::Text : ValueKind::NumberText;
  value.flaw = plain.flaw;
  value.text = plain.text.data();
  value.length = static_cast<int>(plain.text.size());
  // A value of 1e94 or more: the cell its long text reads as, which no limit refuses.
  if (value.kind == ValueKind::NumberText && plain.text.size() > kMaxNumberText) {
    value.kind = ValueKind::Number;
    value.number = read_cell_number(plain.text.c_str());
  }
  // The column moves on after a suppressed cell too, but not after a failed one, so later fields
  // keep the columns that write_row gives them.
  if (write_value_cell(value, field.formatLetter, field.decimals, out) < 0) return -1;
  ++cursor.column;
  return 0;
}

// Random bytes for a field of this type: N fields mostly read like numbers,
// Z and P fields mostly hold digits and a sign, now and then anything.
void random_field_bytes(std::mt19937& random, char type, unsigned char* bytes, int length) {
  // One field in eight keeps its raw random bytes, which brings in bytes that are no number; the
  // rest are shaped to be mostly readable.
  bool anything = random() % 8 == 0;
  for (int i = 0; i < length; ++i) {
    unsigned byte = random() % 256;
    unsigned high = byte >> 4, low = byte & 0x0F;
    bool last = i == length - 1;
    if (!anything && type == 'N') byte = static_cast<unsigned char>("0123456789 -.+,"[byte % 15]);
    if (!anything && type == 'Z') byte = high << 4 | low % 10;
    // Both halves become digits, except that the last low half becomes a sign from A to F. Byte
    // 0x7C turns into 0x72 inside the field and into 0x7A at its end.
    if (!anything && type == 'P') byte = high % 10 << 4 | (last ? 0xA + low % 6 : low % 10);
    bytes[i] = static_cast<unsigned char>(byte);
  }
}

}  // namespace

// Number fields go to their cells by their readers, mostly without a "%f" text;
// over random layouts, records and settings every cell, message and result
// must be those of the plain path through the text, for readable numbers
// and for bytes that are no number alike.
TEST(WriteRowNumbers, AreTheCellsOfTheirTextEverywhere) {
  // A fixed seed makes the same rounds come up in each run, so the round number in a failure is
  // enough to find its data again.
  std::mt19937 random(8);
  const char types[] = {'Z', 'P', 'N', 'B', 'U'};
  const char formats[] = {'V', 'F', 'E', '\\', '%', ',', '+', 'G', 'L'};
  auto definition = std::make_unique<ConversionDefinition>();
  auto record = std::make_unique<WorkBuffer>();
  GaijiTable gaiji;
  for (int round = 0; round < 400; ++round) {
    FieldLayout& layout = definition->layouts[0];
    layout.fieldCount = 12;
    for (int i = 0; i < layout.fieldCount; ++i) {
      char type = types[random() % 5];
      // One length in 40 is drawn from the whole range up to kMaxFieldLength; the others stay at
      // 12 or below. Binary types are then drawn again within their own smaller limit.
      auto length = static_cast<int16_t>(1 + (random() % 40 == 0 ? random() % kMaxFieldLength : random() % 12));
      if (is_binary_type(type)) length = static_cast<int16_t>(1 + random() % kMaxBinaryLength);
      auto decimals = static_cast<uint8_t>(random() % 8);  // six or fewer: the plain path's reading
      if (decimals == 7) decimals = kNoDecimals;
      layout.fields[static_cast<size_t>(i)] = FieldSpec{length, type, formats[random() % 9], decimals};
    }
    definition->zeroOutput = random() % 2;
    definition->spaceOutput = random() % 2;
    definition->decimalOutput = random() % 2;
    // Fields lie one behind the other in the record without gaps, so each is filled at the sum of
    // the lengths before it.
    long fieldStart = 0;
    for (int i = 0; i < layout.fieldCount; ++i) {
      const FieldSpec& spec = layout.fields[static_cast<size_t>(i)];
      random_field_bytes(random, spec.typeLetter, record->data() + fieldStart, spec.length);
      fieldStart += spec.length;
    }
    ExactSink fastSink, plainSink;
    // Both cursors start at column 0, the definition's untouched LOCATE column. There are no
    // header items either, so passing true for the headers below adds no columns.
    SheetCursor fastCursor{round, 0}, plainCursor{round, 0};
    CellOutput fastCells{fastSink, fastCursor, *definition};
    CellOutput plainCells{plainSink, plainCursor, *definition};
    RowContext rows{*definition, gaiji, fastCells, fastCursor};
    std::string fastMessages, plainMessages;
    int fast, plain = 0;
    {
      ConsoleCapture capture;
      fast = write_row(*record, 0, true, rows);
      fastMessages = capture.bytes();
    }
    {
      ConsoleCapture capture;
      long offset = 0;
      // Stops at the first failure, as write_row ends its row there; going on would add cells and
      // messages that the other path does not have.
      for (int i = 0; i < layout.fieldCount && plain == 0; ++i) {
        const FieldSpec& spec = layout.fields[static_cast<size_t>(i)];
        plain = plain_number_field(*record, offset, spec, plainCells, plainCursor, gaiji);
        offset += spec.length;
      }
      plainMessages = capture.bytes();
    }
    ASSERT_EQ(fast, plain) << round;
    ASSERT_EQ(fastMessages, plainMessages) << round;
    ASSERT_EQ(fastSink.cells, plainSink.cells) << round;
  }
}
