/*
 * Checks the parsers for the sheet keywords: page length, column widths, folder, write mode,
 * record numbers, the three output switches and the start cell. The tables use a new definition
 * per row and compare result, message and stored value, so a refused value is also seen to leave
 * the default in place. Two tests keep one definition over several calls, because a repeated COL
 * and an empty DIR depend on what was set before. Columns and rows are stored counted from zero,
 * whatever the user writes.
 */
#include "definition/sheet_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "definition/col_setting.h"
#include "definition/locate_setting.h"
#include "definition/parser_outcome.h"

TEST(SheetSettings, PageTakesALeadingNumberFromOne) {
  struct Case {
    const char* value;
    int pageLength;  // 0: refused
  };
  // Leading blanks and a plus sign are allowed, and text after the number is ignored. The largest
  // int is the upper end. 4294967356 is 2^32 + 60 and would turn into a valid 60 if it were cut to
  // 32 bits, so it has to be refused by range.
  for (const Case& c : {Case{"60", 60}, Case{"60 lines", 60}, Case{" +7", 7}, Case{"2147483647", 2147483647},
                        Case{"0", 0}, Case{"-5", 0}, Case{"abc", 0}, Case{"", 0}, Case{"4294967356", 0}}) {
    ConversionDefinition definition;
    ParserOutcome outcome = outcome_of([&] { return parse_page(c.value, "p.par", 12, definition); });
    EXPECT_EQ(outcome.result, c.pageLength > 0 ? 0 : -1) << c.value;
    EXPECT_EQ(outcome.message, line12(c.pageLength > 0 ? "" : "PAGEの値に誤りがあります\n")) << c.value;
    EXPECT_EQ(definition.pageLength, c.pageLength) << c.value;
  }
}

TEST(SheetSettings, ColSetsOneWidthByLettersOrIndex) {
  struct Case {
    const char* value;
    int column;  // -1: refused
    int width;
    std::string message;
  };
  const std::string malformed = "COLの指定に誤りがあります\n";
  const std::string columnNumber = "COLの列番号に誤りがあります\n";
  const std::string cellWidth = "COLのセル幅に誤りがあります\n";
  // Letters count in base 26: AA is column 26, IV is 255, the last one, and IW is 256 and refused.
  // Only the first two letters matter, so "Bcol" is read as BC, 2 * 26 + 3 - 1 = 54. A plain
  // number is already an index from zero, so 3 means column D. The width lies between 1 and 240;
  // 4294967297 is 2^32 + 1 and must not pass as 1. A letter column needs a blank or tab before its
  // width, which "B12" lacks.
  for (const Case& c : {Case{"B 12", 1, 12, ""}, Case{"iv 3", 255, 3, ""}, Case{"AA 7", 26, 7, ""},
                        Case{"a\t240", 0, 240, ""}, Case{"3 10", 3, 10, ""}, Case{"0 5", 0, 5, ""},
                        Case{"Bcol 4", 54, 4, ""}, Case{"IW 5", -1, 0, columnNumber},
                        Case{"256 5", -1, 0, columnNumber}, Case{"-1 5", -1, 0, columnNumber},
                        Case{"@A 5", -1, 0, columnNumber}, Case{"B 0", -1, 0, cellWidth},
                        Case{"B 241", -1, 0, cellWidth}, Case{"B -1", -1, 0, cellWidth},
                        Case{"B 4294967297", -1, 0, cellWidth}, Case{"B", -1, 0, malformed}, Case{"", -1, 0, malformed},
                        Case{"3", -1, 0, malformed}, Case{"B x", -1, 0, malformed}, Case{"B12", -1, 0, malformed},
                        Case{"1A 5", -1, 0, malformed}}) {
    ConversionDefinition definition;
    ColumnWidths widths{};
    ParserOutcome outcome = outcome_of([&] { return parse_col(c.value, "p.par", 12, definition, widths); });
    EXPECT_EQ(outcome.result, c.column >= 0 ? 0 : -1) << c.value;
    EXPECT_EQ(outcome.message, line12(c.message)) << c.value;
    ColumnWidths expected{};
    if (c.column >= 0) expected[static_cast<size_t>(c.column)] = static_cast<uint8_t>(c.width);
    // Comparing the whole table, not just one entry, also proves that no other column was touched
    // and that a refused value set none.
    EXPECT_EQ(widths, expected) << c.value;
    // Setting a single width leaves the derived widths switched on for the other columns.
    EXPECT_TRUE(definition.deriveColumnWidths) << c.value;
  }
}

TEST(SheetSettings, ColNoneTurnsDerivedWidthsOff) {
  // Only the beginning is compared, without regard to case, so "Nonesuch" works like NONE and is
  // not taken for a column.
  for (const char* value : {"NONE", "none", "Nonesuch"}) {
    ConversionDefinition definition;
    ColumnWidths widths{};
    EXPECT_EQ(parse_col(value, "p.par", 12, definition, widths), 0) << value;
    EXPECT_FALSE(definition.deriveColumnWidths) << value;
    EXPECT_EQ(widths, ColumnWidths{}) << value;
  }
}

TEST(SheetSettings, ColRefusesAColumnTwiceBeforeLookingAtTheWidth) {
  ConversionDefinition definition;
  ColumnWidths widths{};
  ASSERT_EQ(parse_col("B 12", "p.par", 12, definition, widths), 0);
  // "1 8" names column B by its index, so the two ways of writing a column share one entry. "b 0"
  // has a faulty width as well, but the message is about the repeated column, which fixes the
  // order of the two checks.
  for (const char* again : {"B 8", "1 8", "b 0"}) {
    ParserOutcome outcome = outcome_of([&] { return parse_col(again, "p.par", 12, definition, widths); });
    EXPECT_EQ(outcome.result, -1) << again;
    EXPECT_EQ(outcome.message, line12("COLの列番号が重複しています\n")) << again;
  }
  // The first setting wins; none of the refused ones overwrote it.
  EXPECT_EQ(widths[1], 12);
}

TEST(SheetSettings, DirKeepsTheFirstWordOrTheEarlierValue) {
  ConversionDefinition definition;
  EXPECT_EQ(parse_dir("C:\\WORK\\", definition), 0);
  EXPECT_EQ(definition.unprocessedDir, "C:\\WORK\\");
  EXPECT_EQ(parse_dir("  D:\\OUT\\ extra", definition), 0);
  EXPECT_EQ(definition.unprocessedDir, "D:\\OUT\\");
  // An empty or blank value is accepted without effect: it neither clears the folder nor counts as
  // a fault. The calls build on each other, so their order matters here.
  EXPECT_EQ(parse_dir("", definition), 0);
  EXPECT_EQ(parse_dir("   ", definition), 0);
  EXPECT_EQ(definition.unprocessedDir, "D:\\OUT\\");
  // A path of 302 characters must come back whole, so the folder may not pass through a shorter
  // fixed buffer.
  std::string deep = "/" + std::string(300, 'd') + "/";
  EXPECT_EQ(parse_dir(deep.c_str(), definition), 0);
  EXPECT_EQ(definition.unprocessedDir, deep);
}

TEST(SheetSettings, WriteTakesTheFirstLetter) {
  struct Case {
    const char* value;
    char mode;  // 0: refused
  };
  // The first character alone decides and is stored in upper case. Blanks are not skipped, so " O"
  // is refused, unlike the values of PAGE or DIR. A refused value leaves the mode at 0.
  for (const Case& c : {Case{"o", 'O'}, Case{"A", 'A'}, Case{"Overwrite", 'O'}, Case{"append", 'A'},
                        Case{"X", 0}, Case{" O", 0}, Case{"", 0}}) {
    ConversionDefinition definition;
    ParserOutcome outcome = outcome_of([&] { return parse_write(c.value, "p.par", 12, definition); });
    EXPECT_EQ(outcome.result, c.mode ? 0 : -1) << c.value;
    EXPECT_EQ(outcome.message, line12(c.mode ? "" : "WRITEの値に誤りがあります  (A, O)\n")) << c.value;
    EXPECT_EQ(definition.writeMode, c.mode) << c.value;
  }
}

TEST(SheetSettings, RecnoTakesYOrN) {
  struct Case {
    const char* value;
    // The result needs its own member here, because N and a refused value both leave the flag
    // false and could not be told apart by it.
    int result;
    bool numbers;
  };
  for (const Case& c : {Case{"Y", 0, true}, Case{"yes", 0, true}, Case{"N", 0, false}, Case{"X", -1, false},
                        Case{"", -1, false}, Case{" Y", -1, false}}) {
    ConversionDefinition definition;
    ParserOutcome outcome = outcome_of([&] { return parse_recno(c.value, "p.par", 12, definition); });
    EXPECT_EQ(outcome.result, c.result) << c.value;
    EXPECT_EQ(outcome.message, line12(c.result == 0 ? "" : "RECNOの指定に誤りがあります  (Y, N)\n")) << c.value;
    EXPECT_EQ(definition.recordNumbers, c.numbers) << c.value;
  }
}

TEST(SheetSettings, ZeroSpaceDecimalAcceptOnlyNone) {
  using Parser = int (*)(const char*, const char*, int, ConversionDefinition&);
  struct Keyword {
    Parser parse;
    // A pointer to member lets one loop check three parsers, each on its own switch;
    // "definition.*k.flag" picks that switch in the definition at hand.
    bool ConversionDefinition::*flag;
    std::string message;
  };
  for (const Keyword& k : {Keyword{parse_zero, &ConversionDefinition::zeroOutput, "ZEROの指定に誤りがあります\n"},
                           Keyword{parse_space, &ConversionDefinition::spaceOutput, "SPACEの指定に誤りがあります\n"},
                           Keyword{parse_decimal, &ConversionDefinition::decimalOutput,
                                   "DECIMALの指定に誤りがあります\n"}}) {
    // The switches start as true and these keywords can only turn them off. Any of n, No or None
    // does so, while Yes is an error and not a way of saying "on".
    for (const char* value : {"None", "n", "No"}) {
      ConversionDefinition definition;
      EXPECT_EQ(k.parse(value, "p.par", 12, definition), 0) << value;
      EXPECT_FALSE(definition.*k.flag) << k.message << value;
    }
    for (const char* value : {"Yes", "", " None"}) {
      ConversionDefinition definition;
      ParserOutcome outcome = outcome_of([&] { return k.parse(value, "p.par", 12, definition); });
      EXPECT_EQ(outcome.result, -1) << value;
      EXPECT_EQ(outcome.message, line12(k.message)) << value;
      EXPECT_TRUE(definition.*k.flag) << value;
    }
  }
}

namespace {

// A row that is accepted lists the cell counted from zero and says which of its parts carry a
// dollar sign. Rows built by refused() leave these at their defaults, and the test returns before
// it would compare them.
struct LocateCase {
  const char* value;
  std::string message;  // empty when accepted
  int column = 0;
  int row = 0;
  bool columnAbsolute = false;
  bool rowAbsolute = false;
};

// Lets GoogleTest show the cell text in a failure report.
std::ostream& operator<<(std::ostream& out, const LocateCase& c) { return out << c.value; }

LocateCase refused(const char* value, const std::string& message) {
  LocateCase c;
  c.value = value;
  c.message = message;
  return c;
}

class Locate : public testing::TestWithParam<LocateCase> {};

const std::string kLocate = "LOCATEの指定に誤りがあります\n";
const std::string kLocateColumn = "LOCATE(A...IV)の指定に誤りがあります\n";
const std::string kLocateRow = "LOCATE(1...8191)の指定に誤りがあります\n";

}  // namespace

TEST_P(Locate, TakesTheCellApart) {
  const LocateCase& c = GetParam();
  ConversionDefinition definition;
  ParserOutcome outcome = outcome_of([&] { return parse_locate(c.value, "p.par", 12, definition); });
  EXPECT_EQ(outcome.message, line12(c.message));
  EXPECT_EQ(outcome.result, c.message.empty() ? 0 : -1);
  if (!c.message.empty()) return;
  EXPECT_TRUE(definition.locateGiven);
  EXPECT_EQ(definition.locateColumn, c.column);
  EXPECT_EQ(definition.locateRow, c.row);
  EXPECT_EQ(definition.locateColumnAbsolute, c.columnAbsolute);
  EXPECT_EQ(definition.locateRowAbsolute, c.rowAbsolute);
}

// The column runs from A to IV and the row from 1 to 8192, so "iv8192" becomes 255, 8191. A dollar
// sign counts only behind the part it marks; "$B2" is refused as a faulty column. The characters @
// and [ lie just outside A to Z, and "[1" and "B[1" check that upper edge. Fewer than two
// characters draw the general message; from two on, the message names the column or the row, so
// "AA" is a good column without a row.
INSTANTIATE_TEST_SUITE_P(
    Values, Locate,
    testing::Values(LocateCase{"B2", "", 1, 1, false, false},
                    LocateCase{"B$2$", "", 1, 1, true, true},
                    LocateCase{"AA10$", "", 26, 9, false, true},
                    LocateCase{"a$1", "", 0, 0, true, false},
                    LocateCase{"iv8192", "", 255, 8191, false, false},
                    // The row mark is looked for after the digits of the plain number.
                    LocateCase{"c05", "", 2, 4, false, false},
                    LocateCase{"c05$", "", 2, 4, false, false},
                    LocateCase{"B2 $", "", 1, 1, false, false},
                    refused("B", kLocate),
                    refused("", kLocate),
                    refused("IW1", kLocateColumn),
                    refused("11", kLocateColumn),
                    refused("$B2", kLocateColumn),
                    refused("[1", kLocateColumn),
                    refused("B[1", kLocateColumn),
                    refused("B0", kLocateRow),
                    refused("B8193", kLocateRow),
                    refused("B-4", kLocateRow),
                    refused("Bx", kLocateRow),
                    refused("B$", kLocateRow),
                    refused("AA", kLocateRow),
                    refused("B99999999999", kLocateRow)));
