// Which cell a value becomes: kind, format byte, value, text.
#include "sheet/cell_decision.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One format letter and the two bytes expected for it, so that a row shows whether the decimals
// matter to that letter.
struct FormatCase {
  char letter;
  uint8_t withDecimals;  // decimals 2
  uint8_t without;       // no decimals given
};

// For F, E, \, % and the comma the low four bits hold the decimals: F with 2 gives 0x80 + 2 =
// 0x82. The bytes of + and G stay the same with or without decimals. V borrows F's byte when
// decimals are given, and is 0xFF when there are none.
const FormatCase kFormatCases[] = {
    {'F', 0x82, 0x80}, {'E', 0x92, 0x90}, {'\\', 0xA2, 0xA0}, {'%', 0xB2, 0xB0},
    {',', 0xC2, 0xC0}, {'+', 0xF0, 0xF0}, {'G', 0xF1, 0xF1}, {'V', 0x82, 0xFF},
    // Alignment letters on a number field count as no number format.
    {'L', 0x82, 0xFF}, {'C', 0x82, 0xFF}, {'R', 0x82, 0xFF},
};

TEST(NumberFormatByte, FollowsTheFormatLetterAndDecimals) {
  for (const FormatCase& c : kFormatCases) {
    EXPECT_EQ(number_format_byte(c.letter, 2), c.withDecimals) << c.letter;
    EXPECT_EQ(number_format_byte(c.letter, kNoDecimals), c.without) << c.letter;
  }
  EXPECT_EQ(number_format_byte('V', 0), 0x80);   // 0 decimals given is not "none"
  EXPECT_EQ(number_format_byte('F', 15), 0x8F);  // header items have up to 15
}

// The three flags in order: a blank text is suppressed, a zero is suppressed, and a suppressed
// number still leaves a blank cell that carries its format. A zero with format 0x82 therefore
// becomes Blank under {false, true, true} and None under {false, true, false}.
constexpr CellSettings kDefaults{};
constexpr CellSettings kZeroNone{false, true, true};
constexpr CellSettings kZeroDecimalNone{false, true, false};
constexpr CellSettings kSpaceNone{true, false, true};
constexpr CellSettings kSpaceDecimalNone{true, false, false};

// One number text with its settings and the cell expected. Rows of kind None have their format and
// value ignored, and Blank rows have their value ignored, so those entries are fillers.
struct NumberCellCase {
  const char* name;
  const char* text;
  uint8_t decimals;
  char letter;
  CellSettings settings;
  CellKind kind;
  uint8_t format;
  double value;
};

// Integer cells run from -32767 to 32767; -32768 becomes a Number although it would fit 16 bits.
// Percent divides by 100 before the kind is chosen, so 25 becomes the Number 0.25 and 100 the
// Integer 1. An empty or blank text counts as zero unless a setting suppresses it. A suppressed
// value with format 0xFF has no format worth keeping and gives None even when the third flag is
// set.
const NumberCellCase kNumberCells[] = {
    {"CommasIgnored", "1,5", kNoDecimals, 'V', kDefaults, CellKind::Integer, 0xFF, 15},
    {"LargestInteger", "32767.000000", kNoDecimals, 'V', kDefaults, CellKind::Integer, 0xFF, 32767},
    {"SmallestInteger", "-32767.000000", kNoDecimals, 'V', kDefaults, CellKind::Integer, 0xFF, -32767},
    {"JustAboveIntegers", "32768.000000", kNoDecimals, 'V', kDefaults, CellKind::Number, 0xFF, 32768},
    {"MinusHighestIsANumber", "-32768.000000", kNoDecimals, 'V', kDefaults, CellKind::Number, 0xFF, -32768},
    {"Fraction", "12.500000", kNoDecimals, 'V', kDefaults, CellKind::Number, 0xFF, 12.5},
    {"ZonedWithTwoDecimals", "123.450000", 2, 'F', kDefaults, CellKind::Number, 0x82, 123.45},
    {"PercentScales", "25.000000", kNoDecimals, '%', kDefaults, CellKind::Number, 0xB0, 0.25},
    {"PercentOfHundredIsOne", "100.000000", kNoDecimals, '%', kDefaults, CellKind::Integer, 0xB0, 1},
    {"TrailingMinus", "12-", kNoDecimals, 'V', kDefaults, CellKind::Integer, 0xFF, -12},
    {"ZeroByDefault", "0.000000", kNoDecimals, 'V', kDefaults, CellKind::Integer, 0xFF, 0},
    {"NegativeZero", "-0.000000", kNoDecimals, 'V', kDefaults, CellKind::Integer, 0xFF, 0},
    {"ZeroNoneKeepsFormat", "0.000000", 2, 'F', kZeroNone, CellKind::Blank, 0x82, 0},
    {"ZeroAndDecimalNone", "0.000000", 2, 'F', kZeroDecimalNone, CellKind::None, 0x82, 0},
    {"ZeroNoneWithoutFormat", "0.000000", kNoDecimals, 'V', kZeroNone, CellKind::None, 0xFF, 0},
    {"ZeroNoneSpareNonZero", "0.500000", kNoDecimals, 'V', kZeroNone, CellKind::Number, 0xFF, 0.5},
    {"EmptyIsZero", "", kNoDecimals, 'G', kDefaults, CellKind::Integer, 0xF1, 0},
    {"EmptyUnderZeroNone", "", 1, 'V', kZeroNone, CellKind::Blank, 0x81, 0},
    {"BlankUnderSpaceNone", "   ", 2, 'F', kSpaceNone, CellKind::Blank, 0x82, 0},
    {"BlankUnderSpaceAndDecimalNone", "   ", 2, 'F', kSpaceDecimalNone, CellKind::None, 0x82, 0},
    {"BlankWithSpaceOnIsZero", "   ", 2, 'F', kDefaults, CellKind::Integer, 0x82, 0},
    {"ValueUnderSpaceNone", "7.000000  ", kNoDecimals, 'V', kSpaceNone, CellKind::Integer, 0xFF, 7},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure
// instead of the bytes of the struct.
void PrintTo(const NumberCellCase& c, std::ostream* os) { *os << c.name; }

class NumberCell : public testing::TestWithParam<NumberCellCase> {};

TEST_P(NumberCell, IsDecided) {
  const NumberCellCase& c = GetParam();
  std::string text = c.text;
  Cell cell;
  // The result is true for suppressed values as well: deciding on no cell is a success, not an
  // error.
  ASSERT_TRUE(decide_number_cell(text.data(), c.decimals, c.letter, c.settings, cell));
  EXPECT_EQ(cell.kind, c.kind);
  if (cell.kind != CellKind::None) {
    EXPECT_EQ(cell.format, c.format);
  }
  if (cell.kind == CellKind::Integer || cell.kind == CellKind::Number) {
    // The comparison is exact, with no tolerance. It cannot tell -0.0 from 0.0, so NegativeZero
    // proves the kind and the value but not the sign bit.
    EXPECT_EQ(cell.value, c.value);
  }
}

// The names in the table become test names, so they must be unique and hold just letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, NumberCell, testing::ValuesIn(kNumberCells),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(NumberCellText, HundredBytesWithoutCommasAreAllowed) {
  std::string hundred(100, '1');
  // This text has 101 bytes with its comma and 100 without, so it passes only if the limit is
  // applied after commas are removed.
  std::string withComma = std::string(50, '1') + "," + std::string(50, '1');
  std::string longer(101, '1');
  Cell cell;
  EXPECT_TRUE(decide_number_cell(hundred.data(), kNoDecimals, 'V', kDefaults, cell));
  EXPECT_EQ(cell.kind, CellKind::Number);
  EXPECT_TRUE(decide_number_cell(withComma.data(), kNoDecimals, 'V', kDefaults, cell));
  // The calls above left a Number here. The reset makes the check for None below mean that the
  // refused call stored no cell.
  cell = Cell{};
  EXPECT_FALSE(decide_number_cell(longer.data(), kNoDecimals, 'V', kDefaults, cell));
  EXPECT_EQ(cell.kind, CellKind::None);
}

struct LabelCase {
  const char* name;
  const char* text;
  char alignment;
  CellSettings settings;
  CellKind kind;
  char prefix;
  const char* shown;
};

// A letter other than C or R aligns left, as F does here. Blanks, half-width or ideographic, give
// an empty label by default and no cell when spaces are suppressed. Leading blanks of a real text
// stay: " a " is shown as " a".
const LabelCase kLabels[] = {
    {"Left", "abc   ", 'L', kDefaults, CellKind::Label, '\'', "abc"},
    {"Centred", "abc", 'C', kDefaults, CellKind::Label, '^', "abc"},
    {"Right", "abc", 'R', kDefaults, CellKind::Label, '"', "abc"},
    {"NumberLetterIsLeft", "abc", 'F', kDefaults, CellKind::Label, '\'', "abc"},
    {"BlanksGiveEmptyLabel", "    ", 'L', kDefaults, CellKind::Label, '\'', ""},
    {"IdeographicBlanksGiveEmptyLabel", "\x81\x40\x81\x40", 'L', kDefaults, CellKind::Label, '\'', ""},
    {"BlanksUnderSpaceNone", "    ", 'L', kSpaceNone, CellKind::None, 0, ""},
    {"IdeographicBlanksUnderSpaceNone", "\x81\x40 \x81\x40", 'C', kSpaceNone, CellKind::None, 0, ""},
    {"TextUnderSpaceNone", " a ", 'L', kSpaceNone, CellKind::Label, '\'', " a"},
};

void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }

class LabelCell : public testing::TestWithParam<LabelCase> {};

TEST_P(LabelCell, IsDecided) {
  const LabelCase& c = GetParam();
  std::string text = c.text;
  Cell cell = decide_label_cell(text.data(), c.alignment, c.settings);
  EXPECT_EQ(cell.kind, c.kind);
  if (cell.kind != CellKind::Label) return;
  EXPECT_EQ(cell.format, 0xFF);
  EXPECT_EQ(cell.prefix, c.prefix);
  EXPECT_EQ(cell.text, c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, LabelCell, testing::ValuesIn(kLabels),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The two-byte character takes bytes 240 and 241, so a cut at 240 would leave half of it. The
// whole character goes and 239 bytes remain, while a text of exactly 240 single bytes is kept
// whole.
TEST(LabelCellText, LongerThan240BytesIsCutAtACharacter) {
  std::string text = std::string(239, 'x') + "\x88\x9F" + std::string(60, 'y');
  Cell cell = decide_label_cell(text.data(), 'L', kDefaults);
  EXPECT_EQ(cell.text, std::string(239, 'x'));
  std::string exact(240, 'z');
  EXPECT_EQ(decide_label_cell(exact.data(), 'L', kDefaults).text, exact);
}

}  // namespace
