// The values of the header items: captured by line and by key, read as
// their fields, kept as a 241-byte text holds them.
#include "run/header_values.h"

#include <gtest/gtest.h>

#include <string>

#include "support/key_records.h"
#include "support/plain_reading.h"
#include "support/record_fixture.h"

namespace {

using fixture::key_of;
using fixture::record_of;

// A captured value as text: its text, or the "%f" text of its number.
std::string value_text(const HeaderValue& value) {
  // The inner call is the shared overload for a field value. It may read from room, which ends
  // with this function, so the result is returned as a string of its own.
  char room[kFieldBufferSize];
  return value_text(header_field_value(value, room));
}

}  // namespace

// Nothing is captured here, so this is the state a row sees before any header record: a number
// item gives "" and not "0.000000".
TEST(HeaderValues, NumberItemsStartAsAnEmptyNumberText) {
  ConversionDefinition definition;
  HeaderItem text, number;
  text.typeLetter = 'E';
  number.typeLetter = 'Z';
  definition.head1Items = {text, number};
  definition.head2Items = {number};
  HeaderValues values(definition);
  ASSERT_EQ(values.head1().size(), 2u);
  ASSERT_EQ(values.head2().size(), 1u);
  EXPECT_EQ(values.head1()[0].kind, ValueKind::Text);
  EXPECT_EQ(value_text(values.head2()[0]), "");
}

TEST(HeaderValues, Head1ByLineAndHead2ByKeyConvertTheirValues) {
  // The record holds the key in bytes 0-1, the zoned digits in 2-4 and the text in 5-8, which is
  // where both items' offsets come from.
  ConversionDefinition definition;
  HeaderItem byLine;
  byLine.lineNumber = 3;
  byLine.dataOffset = 2;
  byLine.dataLength = 3;
  byLine.typeLetter = 'Z';
  byLine.decimals = 2;
  definition.head1Items.push_back(byLine);
  HeaderItem byKey;
  byKey.keyOffset = 0;
  byKey.key = key_of("\xC8\xC4");
  byKey.dataOffset = 5;
  byKey.dataLength = 4;
  byKey.typeLetter = 'E';
  definition.head2Items.push_back(byKey);
  GaijiTable gaiji;
  HeaderValues values(definition);
  WorkBuffer record = record_of("\xC8\xC4" + fixture::zoned(-123, 3) + fixture::ebcdic("ABCD", 4));
  ASSERT_EQ(values.capture(record, 2, definition, TextTables{gaiji}), 0);
  EXPECT_EQ(value_text(values.head1()[0]), "");
  EXPECT_EQ(value_text(values.head2()[0]), "ABCD");
  ASSERT_EQ(values.capture(record, 3, definition, TextTables{gaiji}), 0);
  // Zoned -123 with 2 decimals is -1.23, which "%f" prints with six places.
  EXPECT_EQ(value_text(values.head1()[0]), "-1.230000");
  EXPECT_EQ(values.head1()[0].kind, ValueKind::Number);
}

TEST(HeaderValues, AValuePastTheBufferReadsZerosAndAHugeNumberStaysInItsText) {
  ConversionDefinition definition;
  HeaderItem far;
  far.lineNumber = 1;
  far.dataOffset = 32000;
  far.dataLength = 239;
  far.typeLetter = 'K';
  definition.head1Items.push_back(far);
  HeaderItem huge;
  huge.lineNumber = 1;
  huge.dataLength = 120;  // a packed value of 239 digits prints over 240 characters
  huge.typeLetter = 'P';
  definition.head1Items.push_back(huge);
  WorkBuffer record;
  // No byte of the buffer is zero, so the blanks expected of the first item can only come from
  // past its end.
  record.fill(0x99);
  GaijiTable gaiji;
  HeaderValues values(definition);
  ASSERT_EQ(values.capture(record, 1, definition, TextTables{gaiji}), 0);
  EXPECT_EQ(value_text(values.head1()[0]), std::string(239, ' '));  // zero bytes are blanks
  // 240 characters and the terminator fill the 241 bytes; 239 digits with "%f" decimals would need
  // at least 246.
  EXPECT_EQ(value_text(values.head1()[1]).size(), 240u);
}

// A captured value that stands in for what could not be converted says so,
// until the next capture replaces it.
TEST(HeaderValues, TheCapturedTextKeepsWhatItStandsFor) {
  ConversionDefinition definition;
  HeaderItem item;
  item.lineNumber = 1;
  item.dataLength = 4;
  definition.head1Items.push_back(item);
  struct Case {
    char typeLetter;
    std::string bytes;
    std::string text;
    ValueFlaw flaw;
  };
  GaijiTable gaiji;
  HeaderValues values(definition);
  // One HeaderValues serves all the cases in turn, so the order matters: the readable number comes
  // last and shows that a capture clears the flaw of the one before. In the J case 41A1 has no
  // character and becomes the mark 81AC, while B0A1 converts as usual. In the last case the zone D
  // of the final byte makes 1234 negative.
  for (const Case& c : {Case{'P', "\x40\x40\x40\x40", "X'40404040'", ValueFlaw::UnreadableNumber},
                        Case{'Z', "\xF1\x4B\xF2\xC3", "X'F14BF2C3'", ValueFlaw::UnreadableNumber},
                        Case{'J', "\x41\xA1\xB0\xA1", "\x81\xAC\x88\x9F", ValueFlaw::UnmappedKanji},
                        Case{'Z', "\xF1\xF2\xF3\xD4", "-1234.000000", ValueFlaw::None}}) {
    // The letter changes after values was built; capture is handed the definition each time and
    // must follow it.
    definition.head1Items[0].typeLetter = c.typeLetter;
    WorkBuffer record{};
    std::copy(c.bytes.begin(), c.bytes.end(), record.begin());
    ASSERT_EQ(values.capture(record, 1, definition, TextTables{gaiji}), 0);
    EXPECT_EQ(value_text(values.head1()[0]), c.text) << c.typeLetter;
    EXPECT_EQ(values.head1()[0].flaw, c.flaw) << c.typeLetter;
  }
}
