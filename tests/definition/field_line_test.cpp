/*
 * Runs parse_field_line and parse_format_line on lines of text and compares the layout left in a
 * ConversionDefinition with hand-written tables. In a field line a letter starts a field, and the
 * columns up to the next letter give its length in bytes; a format line puts output letters under
 * those starts, so it is parsed second. Parameterised suites hold lines that are accepted, refused
 * with a message, or passed over as NotAFieldLine, and single tests cover signs, limits and slots.
 * parse() captures the console, since messages are printed and not returned.
 */
#include "definition/field_line.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "support/console_capture.h"
#include "support/case_names.h"

namespace {

// Stands for "no decimals given", which differs from an explicit 0 as in "N0".
constexpr int kNone = 0xFF;

// One entry as the tables below write it.
struct Entry {
  char type;
  int length;
  int decimals;
  char format;
  // Compares all four members, so one wrong length or letter fails the whole table. pointRight is
  // not among them; the test of signed digits reads it from the FieldSpec itself.
  bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Entry& e) {
  return out << e.type << " len " << e.length << " dec " << e.decimals << " fmt '" << e.format << "'";
}

// Copies the first fieldCount specs only, so whatever the rest of the array holds does not affect
// a comparison.
std::vector<Entry> entries_of(const FieldLayout& layout) {
  std::vector<Entry> entries;
  for (int i = 0; i < layout.fieldCount; ++i) {
    const FieldSpec& f = layout.fields[i];
    entries.push_back({f.typeLetter, f.length, f.decimals, f.formatLetter});
  }
  return entries;
}

struct Parsed {
  int result;
  std::string message;
};

// The fixed file name and line number are why expected messages start with "p.par(    7):". The
// capture has to exist before the call. The caller owns the definition, so several lines can be
// parsed into one.
Parsed parse(const std::string& line, ConversionDefinition& definition) {
  ConsoleCapture capture;
  int result = parse_field_line(line.c_str(), "p.par", 7, definition);
  return {result, capture.text()};
}

std::string repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

}  // namespace

// Columns decide the lengths: E starts at 0 and J at 5, so E has 5 bytes; Z2 runs from 9 up to 15,
// which makes 6 bytes with its digit counted in. The format letters stand at 0, 5, 9, 15 and 23.
// Nothing stands at 19, so the S field keeps its blank.
TEST(FieldLine, WorkedExampleYieldsItsTable) {
  auto definition = std::make_unique<ConversionDefinition>();
  ASSERT_EQ(parse("E    J   Z2    P2  S   N  ", *definition).result, 0);
  ASSERT_EQ(parse_format_line("C    L   ,     F       G", *definition), 0);
  EXPECT_EQ(definition->layoutCount, 1);
  EXPECT_EQ(entries_of(definition->layouts[0]), (std::vector<Entry>{{'E', 5, kNone, 'C'},
                                                                    {'J', 4, kNone, 'L'},
                                                                    {'Z', 6, 2, ','},
                                                                    {'P', 4, 2, 'F'},
                                                                    {'S', 4, kNone, ' '},
                                                                    {'N', 3, kNone, 'G'}}));
}

struct AcceptedCase {
  std::string line;
  std::vector<Entry> entries;
};

class AcceptedFieldLine : public testing::TestWithParam<AcceptedCase> {};

// An accepted line must print nothing, so the message is compared as well as the result.
TEST_P(AcceptedFieldLine, GivesItsEntries) {
  auto definition = std::make_unique<ConversionDefinition>();
  Parsed parsed = parse(GetParam().line, *definition);
  EXPECT_EQ(parsed.result, 0);
  EXPECT_EQ(parsed.message, "");
  EXPECT_EQ(entries_of(definition->layouts[0]), GetParam().entries);
}

// An E field may have 239 bytes, 1 + 238 columns, while S goes on to 1000. Of several digits the
// last one counts, so "Z12 " has 2 decimals. A packed field of n bytes holds 2n - 1 digits, hence
// 5 decimals fit in the 3 bytes of "P5 ". Small letters are stored as capitals. Carriage returns
// and the newline add no length: "E\r\r  \n" is E plus two blanks, 3 bytes.
INSTANTIATE_TEST_SUITE_P(
    Lines, AcceptedFieldLine,
    testing::Values(AcceptedCase{"E" + std::string(238, ' '), {{'E', 239, kNone, 'L'}}},
                    AcceptedCase{"S" + std::string(999, ' '), {{'S', 1000, kNone, ' '}}},
                    AcceptedCase{"Z2  ", {{'Z', 4, 2, 'V'}}}, AcceptedCase{"Z12 ", {{'Z', 4, 2, 'V'}}},
                    AcceptedCase{"N0", {{'N', 2, 0, 'V'}}},
                    AcceptedCase{"P9" + std::string(9, ' '), {{'P', 11, 9, 'V'}}},
                    // As many decimals as the field has digits: PIC 9V99 in three
                    // zoned bytes, PIC S9(3)V99 COMP-3 in three packed bytes, PIC V99.
                    AcceptedCase{"Z2 ", {{'Z', 3, 2, 'V'}}}, AcceptedCase{"Z2", {{'Z', 2, 2, 'V'}}},
                    AcceptedCase{"N3 ", {{'N', 3, 3, 'V'}}}, AcceptedCase{"P2 ", {{'P', 3, 2, 'V'}}},
                    AcceptedCase{"P5 ", {{'P', 3, 5, 'V'}}}, AcceptedCase{"P1", {{'P', 2, 1, 'V'}}},
                    AcceptedCase{"P9" + std::string(3, ' '), {{'P', 5, 9, 'V'}}},
                    AcceptedCase{"e  p3   s", {{'E', 3, kNone, 'L'}, {'P', 5, 3, 'V'}, {'S', 1, kNone, ' '}}},
                    AcceptedCase{"EE", {{'E', 1, kNone, 'L'}, {'E', 1, kNone, 'L'}}},
                    AcceptedCase{"k j\r\n", {{'K', 2, kNone, 'L'}, {'J', 1, kNone, 'L'}}},
                    AcceptedCase{"E\r\r  \n", {{'E', 3, kNone, 'L'}}},
                    // Binary fields: 1 to 8 bytes; a decimals digit needs only its own column.
                    AcceptedCase{"BUb2u9",
                                 {{'B', 1, kNone, 'V'}, {'U', 1, kNone, 'V'}, {'B', 2, 2, 'V'}, {'U', 2, 9, 'V'}}},
                    AcceptedCase{"B7      U       ", {{'B', 8, 7, 'V'}, {'U', 8, kNone, 'V'}}},
                    // UTF-16 text: an even number of bytes, two a character.
                    AcceptedCase{"W w     ", {{'W', 2, kNone, 'L'}, {'W', 6, kNone, 'L'}}},
                    AcceptedCase{"W" + std::string(237, ' '), {{'W', 238, kNone, 'L'}}},
                    // Edited numbers: decimals as for N, one a byte.
                    AcceptedCase{"r2        E", {{'R', 10, 2, 'V'}, {'E', 1, kNone, 'L'}}}),
    CaseIndexName());

// Separate signs: the sign byte holds no digit; a leading sign's field
// holds one a byte. Floats: 4 or 8 bytes.
INSTANTIATE_TEST_SUITE_P(
    SignsAndFloats, AcceptedFieldLine,
    testing::Values(AcceptedCase{"M2 t  Y3 ", {{'M', 3, 2, 'V'}, {'T', 3, kNone, 'V'}, {'Y', 3, 3, 'V'}}},
                    AcceptedCase{
                        "H   i       h       I   ",
                        {{'H', 4, kNone, 'V'}, {'I', 8, kNone, 'V'}, {'H', 8, kNone, 'V'}, {'I', 4, kNone, 'V'}}}),
    CaseIndexName());

struct FaultCase {
  std::string line;
  // -1 is a fault that gets a message; NotAFieldLine means the line may be something else, and
  // nothing is printed.
  int result;
  std::string message;  // without the "p.par(    7):" prefix
};

class FaultyFieldLine : public testing::TestWithParam<FaultCase> {};

TEST_P(FaultyFieldLine, GivesOneMessageOrNone) {
  auto definition = std::make_unique<ConversionDefinition>();
  Parsed parsed = parse(GetParam().line, *definition);
  EXPECT_EQ(parsed.result, GetParam().result);
  // An empty expected message must not turn into a bare prefix, so the NotAFieldLine cases also
  // check that the console stayed empty.
  EXPECT_EQ(parsed.message, GetParam().message.empty() ? "" : "p.par(    7):" + GetParam().message);
  EXPECT_EQ(definition->layoutCount, 0);
  EXPECT_EQ(definition->layouts[0].fieldCount, 0);
}

const std::string kTooLong = "フィールドが長すぎます  (Max 239 Byte)\n";
// Expected when the first column starts no field but no character rules the line out: " E", a
// blank line or an empty one. In " 1" the digit belongs to no field, so that line gives
// NotAFieldLine instead.
const std::string kFirstColumn = "フィールド定義の先頭文字に誤りがあります  (E,J,Z,P,K,N,S)\n";

// The long lines are one past the limit: 1 + 239 makes 240, and S reaches 32768. "P6 " has 3 bytes
// and so 2 * 3 - 1 = 5 digits, one too few. "Z4 EX" reports its decimals although an X follows,
// while "Z2 X" has no fault before the X and is no field line. The number in brackets counts
// entries from 1, S included, as "S  Z3" shows.
INSTANTIATE_TEST_SUITE_P(
    Lines, FaultyFieldLine,
    testing::Values(
        FaultCase{"E" + std::string(239, ' '), -1, kTooLong},
        FaultCase{"J" + std::string(239, ' ') + "E", -1, kTooLong},
        // An S field is bounded only by what a length can hold.
        FaultCase{"S" + std::string(32767, ' '), -1, "フィールドが長すぎます  (Max 32767 Byte)\n"},
        // More decimals than digits: a Z or N field holds one a byte,
        // a P field two a byte less the sign.
        FaultCase{"Z3", -1, "小数桁が大きすぎます [ 1 番目の項目]\n"},
        FaultCase{"S  Z3", -1, "小数桁が大きすぎます [ 2 番目の項目]\n"},
        FaultCase{"N4 ", -1, "小数桁が大きすぎます [ 1 番目の項目]\n"},
        FaultCase{"R4 ", -1, "小数桁が大きすぎます [ 1 番目の項目]\n"},
        FaultCase{"P6 ", -1, "小数桁が大きすぎます [ 1 番目の項目]\n"},
        FaultCase{"P9" + std::string(2, ' '), -1, "小数桁が大きすぎます [ 1 番目の項目]\n"},
        // The parse stops at the first fault, in line order.
        FaultCase{"Z4 EX", -1, "小数桁が大きすぎます [ 1 番目の項目]\n"}, FaultCase{"Z2 X", NotAFieldLine, ""},
        FaultCase{"E2", NotAFieldLine, ""}, FaultCase{"S1", NotAFieldLine, ""}, FaultCase{"1E", NotAFieldLine, ""},
        FaultCase{" 1", NotAFieldLine, ""}, FaultCase{"E\tZ", NotAFieldLine, ""},
        FaultCase{"E \x82\xA0", NotAFieldLine, ""}, FaultCase{"HEAD1=1 0 2 E", NotAFieldLine, ""},
        FaultCase{"PAGE=5", NotAFieldLine, ""}, FaultCase{" E", -1, kFirstColumn}, FaultCase{"", -1, kFirstColumn},
        FaultCase{"\n", -1, kFirstColumn}, FaultCase{"   ", -1, kFirstColumn},
        FaultCase{"B        ", -1, "バイナリ項目(B,U)の長さに誤りがあります  (Max 8 Byte) [ 1 番目の項目]\n"},
        FaultCase{"E S u3       ", -1, "バイナリ項目(B,U)の長さに誤りがあります  (Max 8 Byte) [ 3 番目の項目]\n"},
        FaultCase{"B X", NotAFieldLine, ""},
        FaultCase{"E W  ", -1, "UTF-16項目(W)の長さは偶数にしてください [ 2 番目の項目]\n"},
        FaultCase{"W2", NotAFieldLine, ""}),
    CaseIndexName());

const std::string kSignRoom = "符号付き項目(M,T)は符号と数字の2バイト以上にしてください";
const std::string kFloatLength = "浮動小数点項目(H,I)の長さは4か8バイトにしてください";

// "M2" has 2 bytes, but the sign takes one, which leaves one digit for 2 decimals. "MT  " fails at
// M, which has a single byte, although T has 3. A decimals digit on H makes the line no field
// line, as it does for E, whereas a wrong float length is a reported fault.
INSTANTIATE_TEST_SUITE_P(SignsAndFloats, FaultyFieldLine,
                         testing::Values(FaultCase{"M2", -1, "小数桁が大きすぎます [ 1 番目の項目]\n"},
                                         FaultCase{"E T3 ", -1, "小数桁が大きすぎます [ 2 番目の項目]\n"},
                                         FaultCase{"Y3", -1, "小数桁が大きすぎます [ 1 番目の項目]\n"},
                                         FaultCase{"MT  ", -1, kSignRoom + " [ 1 番目の項目]\n"},
                                         FaultCase{"E t", -1, kSignRoom + " [ 2 番目の項目]\n"},
                                         FaultCase{"H2  ", NotAFieldLine, ""},
                                         FaultCase{"I  ", -1, kFloatLength + " [ 1 番目の項目]\n"},
                                         FaultCase{"E H    ", -1, kFloatLength + " [ 2 番目の項目]\n"}),
                         CaseIndexName());

// The lines a parameter file holds besides its rulers stay no field lines,
// whatever letters are field letters: the line after a LINE1= or LINE2= line
// is offered as that rule's layout first, and is read as a keyword, a TITLE
// line or a comment only when it is none.
TEST(FieldLine, KeywordTitleAndCommentLinesAreNoFieldLines) {
  const std::string lines[] = {"HEAD1=1 0 2 E", "HEAD2=0 \"H\" 4 8 Z2 F",
                               "LINE1=5",       "LINE2=0 x\"C8\" 3 H",
                               "PAGE=60",       "NEW PAGE=0 \"T\"",
                               "COL=A10,B5",    "COL=NONE",
                               "DIR=/tmp/",     "WRITE=O",
                               "ZERO=NONE",     "SPACE=NONE",
                               "DECIMAL=NONE",  "LOCATE=B2",
                               "RECFM=VB",      "CODEPAGE=IBM-939",
                               "TITLE",         "TITLES",
                               "; a comment",   ";"};
  for (const std::string& line : lines) {
    // Field letters are taken in either case, so keywords in small letters must be turned down
    // too.
    for (bool lower : {false, true}) {
      std::string text = line;
      // std::tolower is defined only for EOF and values an unsigned char can hold, hence the cast
      // before the call.
      if (lower)
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      auto definition = std::make_unique<ConversionDefinition>();
      EXPECT_EQ(parse(text, *definition).result, NotAFieldLine) << text;
    }
  }
}

// A sign before the decimals digit scales the value: "-" moves the point
// right of the last digit, "+" gives decimals that may pass the digits
// (COBOL's P positions). The sign needs its digit right after it.
TEST(FieldLine, ASignedDecimalsDigitMovesThePoint) {
  struct Case {
    std::string line;
    int decimals;
    int pointRight;
  };
  // The last digit decides, together with a sign directly before it: "Z2-1 " drops the 2 for a
  // point 1 to the right, and "Z-12" drops the -1 for 2 plain decimals. "Z+6" passes with 6
  // decimals in 3 bytes, where a plain 6 would exceed the digits of the field.
  const Case cases[] = {{"Z-3", kNone, 3},   {"Z+6", 6, 0},  {"p-9    ", kNone, 9}, {"N+9 ", 9, 0},
                        {"Z2-1 ", kNone, 1}, {"Z-12", 2, 0}, {"M+5", 5, 0},         {"B-2", kNone, 2}};
  for (const Case& c : cases) {
    auto definition = std::make_unique<ConversionDefinition>();
    Parsed parsed = parse(c.line, *definition);
    ASSERT_EQ(parsed.result, 0) << c.line << parsed.message;
    const FieldSpec& field = definition->layouts[0].fields[0];
    EXPECT_EQ(field.decimals, c.decimals) << c.line;
    EXPECT_EQ(field.pointRight, c.pointRight) << c.line;
  }
  const std::string kNoDigit = "p.par(    7):小数桁の符号(+,-)の後に数字がありません [ 1 番目の項目]\n";
  // A second sign or a letter in the digit's place is refused just like a blank or the end of the
  // line.
  for (const std::string line : {"Z- ", "Z+", "Z-+3", "Z-E"}) {
    auto definition = std::make_unique<ConversionDefinition>();
    Parsed parsed = parse(line, *definition);
    EXPECT_EQ(parsed.result, -1) << line;
    EXPECT_EQ(parsed.message, kNoDigit) << line;
  }
  // Where no sign may stand: in a text or float field, before any field, and
  // in a line that holds any other character, which reads as it always did.
  for (const std::string line : {"E-3", "H-3 ", "-3Z", "Z-3 X", "Z-3 =", "ZERO=-3"}) {
    auto definition = std::make_unique<ConversionDefinition>();
    EXPECT_EQ(parse(line, *definition).result, NotAFieldLine) << line;
  }
}

// Two limits apply side by side: 256 entries other than S, and 300 in all. 256 E and 44 S make
// exactly 300 and pass. In the line with "SSSZ" the Z is the 260th entry but the 257th that is not
// S, so the first limit is reported. S entries alone meet only the second, at 301.
TEST(FieldLine, CellFieldsAndEntriesHaveTheirLimits) {
  struct Case {
    std::string line;
    int result;
    std::string message;
  };
  const std::string e256 = repeat("E", 256);
  for (const Case& c : {
           Case{e256 + repeat("S", 44), 0, ""},
           Case{e256 + "E", -1, "p.par(    7):フィールドの数(E,J,Z,P,K,Nの指定)が多すぎます  (Max 256 個)\n"},
           Case{e256 + "SSSZ", -1, "p.par(    7):フィールドの数(E,J,Z,P,K,Nの指定)が多すぎます  (Max 256 個)\n"},
           Case{e256 + repeat("S", 45), -1,
                "p.par(    7):フィールドの数(E,J,Z,P,K,N,Sの指定)が多すぎます  (Max 300 個)\n"},
           Case{repeat("S", 301), -1, "p.par(    7):フィールドの数(E,J,Z,P,K,N,Sの指定)が多すぎます  (Max 300 個)\n"},
       }) {
    auto definition = std::make_unique<ConversionDefinition>();
    Parsed parsed = parse(c.line, *definition);
    EXPECT_EQ(parsed.result, c.result) << c.line.size();
    EXPECT_EQ(parsed.message, c.message) << c.line.size();
    if (c.result == 0) {
      EXPECT_EQ(definition->layouts[0].fieldCount, 300);
    }
  }
}

TEST(FieldLine, LayoutsFillTheNextSlotUpTo36) {
  auto definition = std::make_unique<ConversionDefinition>();
  for (int slot = 0; slot < 36; ++slot) {
    // Slot n gets n + 1 fields, so the counts show which slot each line filled.
    ASSERT_EQ(parse(repeat("E", slot + 1), *definition).result, 0);
    EXPECT_EQ(definition->layoutCount, slot + 1);
    EXPECT_EQ(definition->layouts[slot].fieldCount, slot + 1);
  }
  // The limit comes before the line is looked at: even a tab is refused so.
  for (const char* line : {"E", "\t", ""}) {
    Parsed parsed = parse(line, *definition);
    EXPECT_EQ(parsed.result, -1);
    EXPECT_EQ(parsed.message, "p.par(    7):LINE1, LINE2の拡張機能の指定が多すぎます  (Max 36 個)\n");
    EXPECT_EQ(definition->layoutCount, 36);
  }
}

TEST(FieldLine, FaultyLineLeavesTheSlotAsItWas) {
  auto definition = std::make_unique<ConversionDefinition>();
  ASSERT_EQ(parse("E  ", *definition).result, 0);
  // "Z4 " has 3 bytes for 4 decimals. Slot 1, which this line would have filled, must not even
  // show the type of its first field afterwards.
  ASSERT_EQ(parse("Z4 E", *definition).result, -1);
  EXPECT_EQ(definition->layoutCount, 1);
  EXPECT_EQ(definition->layouts[1].fieldCount, 0);
  EXPECT_EQ(definition->layouts[1].fields[0].typeLetter, 0);
}

struct FormatCase {
  std::string line;
  int result;
  char first;   // format letters of 'E   Z2  ' afterwards
  char second;
};

class FormatLine : public testing::TestWithParam<FormatCase> {};

// The fields start at columns 0 and 4, with L and V as their defaults. Both letters are checked
// after a refusal as well, because a format line is applied whole or not at all.
TEST_P(FormatLine, SetsTheLetterUnderEachFieldStart) {
  auto definition = std::make_unique<ConversionDefinition>();
  ASSERT_EQ(parse("E   Z2  ", *definition).result, 0);
  EXPECT_EQ(parse_format_line(GetParam().line.c_str(), *definition), GetParam().result);
  EXPECT_EQ(definition->layouts[0].fields[0].formatLetter, GetParam().first);
  EXPECT_EQ(definition->layouts[0].fields[1].formatLetter, GetParam().second);
}

// A letter takes effect only where a field starts. In "C  F" the F stands at column 3, so it is
// allowed but changes nothing, as is the g at column 8, past both fields. "C   V" is refused
// because V, although the default of Z, may not be written in a format line; the C before it is
// then not stored either. Unlike a field line, a format line may not end in a newline.
INSTANTIATE_TEST_SUITE_P(Lines, FormatLine,
                         testing::Values(FormatCase{"C   F", 0, 'C', 'F'},
                                         FormatCase{"C  F", 0, 'C', 'V'},
                                         FormatCase{"l   ,", 0, 'L', ','},
                                         FormatCase{"r   e   g", 0, 'R', 'E'},
                                         FormatCase{"\\   %", 0, '\\', '%'},
                                         FormatCase{"    +", 0, 'L', '+'},
                                         FormatCase{"G", 0, 'G', 'V'},
                                         FormatCase{"", 0, 'L', 'V'},
                                         FormatCase{"        ", 0, 'L', 'V'},
                                         FormatCase{"L   1", NotAFormatLine, 'L', 'V'},
                                         FormatCase{"C   V", NotAFormatLine, 'L', 'V'},
                                         FormatCase{"C\t  F", NotAFormatLine, 'L', 'V'},
                                         FormatCase{";comment", NotAFormatLine, 'L', 'V'},
                                         FormatCase{"C   F\n", NotAFormatLine, 'L', 'V'}),
                         CaseIndexName());

// The characters alone decide whether a line is a format line, so "CCC" gives 0 before any layout
// exists and "CXC" does not.
TEST(FormatLine, GoesToTheNewestLayoutAndIsKnownWithoutAny) {
  auto definition = std::make_unique<ConversionDefinition>();
  EXPECT_EQ(parse_format_line("CCC", *definition), 0);
  EXPECT_EQ(parse_format_line("CXC", *definition), NotAFormatLine);
  ASSERT_EQ(parse("EE", *definition).result, 0);
  ASSERT_EQ(parse("S Z", *definition).result, 0);
  // S starts at column 0 and Z at 2, so the middle C falls under no start. The S field, blank by
  // default, does take a letter when one is given.
  ASSERT_EQ(parse_format_line("CCF", *definition), 0);
  EXPECT_EQ(entries_of(definition->layouts[0]), (std::vector<Entry>{{'E', 1, kNone, 'L'}, {'E', 1, kNone, 'L'}}));
  EXPECT_EQ(entries_of(definition->layouts[1]), (std::vector<Entry>{{'S', 2, kNone, 'C'}, {'Z', 1, kNone, 'F'}}));
}
