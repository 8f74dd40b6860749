// Each construct of a copybook and the ruler, format line and TITLE block
// it gives; each fault and its message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "copybook_support.h"
#include "support/case_names.h"

namespace {

using copybook::fixed;
using copybook::generate;
using copybook::lines_of;

struct Construct {
  std::string source;
  std::vector<std::string> lines;  // ruler, format line, then the TITLE block's ruler, format line and headings
  CopybookRequest request = copybook::request();
};

class Constructs : public testing::TestWithParam<Construct> {};

CopybookRequest ieee_request() {
  CopybookRequest request = copybook::request();
  request.ieeeFloat = true;
  return request;
}

CopybookRequest ascii_request() {
  CopybookRequest request = copybook::request();
  request.ascii = true;
  return request;
}

// A fixed-form line: sequence area, indicator, code padded to column 72, and
// columns 73-80.
std::string card(const std::string& sequence, char indicator, const std::string& code, const std::string& tail) {
  return sequence + indicator + code + std::string(65 - code.size(), ' ') + tail + "\n";
}

}  // namespace

TEST_P(Constructs, GiveTheirRulerFormatLineAndTitle) {
  copybook::Generated generated = generate(GetParam().source, GetParam().request);
  ASSERT_TRUE(generated.ok) << generated.errors;
  EXPECT_EQ(generated.errors, "");
  std::vector<std::string> lines = lines_of(generated.text);
  ASSERT_GE(lines.size(), 6u);
  std::vector<std::string> expected = GetParam().lines;
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 2), std::vector<std::string>(expected.begin(), expected.begin() + 2));
  EXPECT_EQ(lines[2], "TITLE");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.begin() + 6), std::vector<std::string>(expected.begin() + 2, expected.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Copybooks, Constructs,
    testing::Values(
        // Text: X and A to E, N and G to J of two bytes a character; counts and repeated symbols.
        Construct{fixed({"01 R.", "05 A PIC X(3).", "05 BB PIC XXX.", "05 C PIC A(2).", "05 D PIC N(2).",
                         "05 E1 PIC G(2) DISPLAY-1."}),
                  {"E  E  E J   J   ", "L  L  L L   L", "KK KKK ", "CC CCC ", "ABBCDE1"}},
        // USAGE NATIONAL makes PIC N UTF-16 text, W; PIC N stays DBCS (J) otherwise, and G always.
        Construct{fixed({"01 R.", "05 A PIC N(2) USAGE NATIONAL.", "05 B PIC N(2).", "05 C PIC N DISPLAY-1.",
                         "05 D PIC G(2) NATIONAL.", "05 G1 NATIONAL.", "10 E PIC N."}),
                  {"W   J   J J   W ", "L   L   L L   L", "KKKKK", "CCCCC", "ABCDE"}},
        // Zoned with decimals, packed of (digits)/2+1 bytes.
        Construct{
            fixed({"01 R.", "05 Q PIC S9(5)V99.", "05 P1 PIC 9(3) COMP-3.", "05 P2 PIC S9(7)V99 PACKED-DECIMAL."}),
            {"Z2     P P2   ", "F        F", "KK K ", "CC C ", "QP1P2"}},
        // Binary: signed B, unsigned U, of 2, 4 or 8 bytes by digits.
        Construct{fixed({"01 R.", "05 B1 PIC S9(4) COMP.", "05 U1 PIC 9(9) BINARY.", "05 B2 PIC S9(18) COMP-5.",
                         "05 B3 PIC S9(5)V99 USAGE IS COMPUTATIONAL-4."}),
                  {"B U   B       B2  ", "              F", "K K K K ", "C C C C ", "B1U1B2B3"}},
        // SYNC aligns a binary item on its size; the slack is S.
        Construct{fixed({"01 R.", "05 A PIC X.", "05 B PIC S9(9) COMP SYNC."}), {"ES  B   ", "L", "KK", "CC", "AB"}},
        // Numeric-edited pictures are R of their edited length, with the decimals of a V; an
        // alphanumeric-edited one is text.
        Construct{
            fixed({"01 R.", "05 E1 PIC ZZ,ZZ9.99-.", "05 E2 PIC $$$9V9.", "05 E3 PIC 9(3)CR.", "05 E4 PIC XXBXX."}),
            {"R         R1   R    E    ", "          F         L", "K K K K ", "C C C C ", "E1E2E3E4"}},
        Construct{fixed({"01 R.", "05 E1 PIC ZZ,ZZ9.99-.", "05 E2 PIC ZZ9V9.", "05 E3 PIC $$$9."}),
                  {"N         N1  K   ", "          F   L", "K K K ", "C C C ", "E1E2E3"},
                  ascii_request()},
        // FILLER and unnamed items are S, and neighbouring S fields one.
        Construct{fixed({"01 R.", "05 A PIC X(2).", "05 FILLER PIC X(3).", "05 PIC 9(2).", "05 B PIC X."}),
                  {"E S    E", "L      L", "KK", "CC", "AB"}},
        // OCCURS expanded, each copy with its subscripts.
        Construct{fixed({"01 R.", "05 IT OCCURS 2 TIMES PIC X.", "05 G OCCURS 2.", "10 H OCCURS 2.", "15 X PIC 9."}),
                  {"EEZZZZ", "LL", "K    K    K     K     K     K     ", "C    C    C     C     C     C     ",
                   "IT(1)IT(2)X(1,1)X(1,2)X(2,1)X(2,2)"}},
        // OCCURS DEPENDING ON at its largest number, also from 0 TO, also within the record.
        Construct{fixed({"01 R.", "05 N PIC 9.", "05 A OCCURS 0 TO 2 TIMES DEPENDING ON N PIC X.",
                         "05 B OCCURS 2 DEPENDING ON N.", "10 C PIC 9.", "05 D PIC X."}),
                  {"ZEEZZE", " LL  L", "KK   K   K   K   K", "CC   C   C   C   C", "NA(1)A(2)C(1)C(2)D"}},
        // A group's usage goes to the items under it.
        Construct{fixed({"01 R.", "05 G COMP-3.", "10 A PIC S9(3).", "10 B PIC S9(5)."}),
                  {"P P  ", "", "KK", "CC", "AB"}},
        // VALUE (with a period in its literal), JUSTIFIED, BLANK WHEN ZERO, 66 and 88 change nothing.
        Construct{fixed({"01 R.", "05 A PIC X(2) JUST RIGHT VALUE 'A. B'.", "88 A-ON VALUE 'Y' 'Z'.",
                         "05 B PIC 9(3) BLANK WHEN ZERO VALUE ZERO.", "66 ALIAS RENAMES A."}),
                  {"E Z  ", "L", "KK", "CC", "AB"}},
        // Fixed form: sequence area, comments, debug lines, a continued word and literal, columns 73-80.
        Construct{card("000100", ' ', "01 R.", "IGNORED1") + card("000200", '*', "05 X PIC X(9).", "") +
                      card("000300", 'D', "05 Y PIC X(9).", "") + card("000400", ' ', "05 LONG-NA", "") +
                      card("000500", '-', "    ME PIC X(2) VALUE \"AB. CD", "") +
                      card("000600", '-', "    \"EF\".", "") + card("000700", '/', "", "") +
                      card("000800", ' ', "05 Z1 PIC 9(3).", "99999999"),
                  {"E Z  ", "L", "K        K ", "C        C ", "LONG-NAMEZ1"}},
        // Code that starts in column 7, a level number one column early, is read from there.
        Construct{"      01 R.\n       05 A PIC X(2).\n      05 B PIC 9.\n", {"E Z", "L", "KK", "CC", "AB"}},
        // Free form, with a comment line and an inline comment.
        Construct{"01 R.\n* a comment line\n  05 A PIC X(2). *> what A holds\n\t05 B PIC 9.\n",
                  {"E Z", "L", "KK", "CC", "AB"},
                  copybook::request(SourceForm::Free)},
        // Entries before any 01 are one record; several 01 records: the one named.
        Construct{fixed({"05 A PIC X.", "05 B PIC 9(2)."}), {"EZ ", "L", "KK", "CC", "AB"}},
        Construct{fixed({"01 FIRST-REC.", "05 A PIC X.", "01 SECOND-REC.", "05 B PIC X(2).", "05 C PIC 9."}),
                  {"E Z", "L", "KK", "CC", "BC"},
                  copybook::request(SourceForm::Fixed, "second-rec")},
        // Signs of their own and in the first digit's zone: M, T and Y, whose sign byte counts with or
        // without an S; COMP-1 and COMP-2 IBM hexadecimal floats H, FLOAT-SHORT and FLOAT-LONG IEEE ones I.
        Construct{fixed({"01 R.", "05 S1 PIC S9(3) SIGN LEADING SEPARATE.", "05 S2 PIC S9(3) SIGN IS LEADING.",
                         "05 S3 PIC 99V99 SIGN IS LEADING SEPARATE.", "05 S4 PIC S9(3)V9 SIGN TRAILING SEPARATE.",
                         "05 F1 COMP-1.", "05 F2 COMP-2.", "05 F3 FLOAT-SHORT.", "05 F4 FLOAT-LONG."}),
                  {"M   Y  M2   T1   H   H       I   I       ", "       F    F", "K K K K K K K K ", "C C C C C C C C ",
                   "S1S2S3S4F1F2F3F4"}},
        // P positions after the digits move the point right, before them give decimals, with a sign
        // where they pass the digits held; every usage that takes decimals, --ascii's N too.
        Construct{fixed({"01 R.", "05 A PIC 9(3)PPP.", "05 B PIC PPP9(3).", "05 C PIC SVPPP9(5) COMP-3.",
                         "05 D PIC S9(5)P(2) COMP.", "05 E PIC P9(4) COMP-3.", "05 F PIC 9(5)P(9) BINARY.",
                         "05 G PIC S9(3)PP SIGN TRAILING SEPARATE.", "05 H PIC S9(3)PPP SIGN LEADING.",
                         "05 I PIC 9(3)PPPV."}),
                  {"Z-3Z+6P+8B-2 P5 U-9 T-2 Y-3Z-3", "   F  F      F", "KKKKKKKKK", "CCCCCCCCC", "ABCDEFGHI"}},
        Construct{fixed({"01 R.", "05 A PIC 9(3)PPP.", "05 B PIC PPP9(3)."}),
                  {"N-3N+6", "   F", "KK", "CC", "AB"},
                  ascii_request()},
        // --float=ieee: COMP-1 and COMP-2 are IEEE floats too.
        Construct{fixed({"01 R.", "05 F1 COMP-1.", "05 F2 COMP-2."}),
                  {"I   I       ", "", "K K ", "C C ", "F1F2"},
                  ieee_request()},
        // --ascii: text K (PIC N too, as Shift-JIS), unsigned numbers N, signed zoned Z (zone 3), signs as before.
        Construct{fixed({"01 R.", "05 A PIC X(2).", "05 B PIC N.", "05 C PIC 9(3)V9.", "05 D PIC S9(2).",
                         "05 E PIC S9 SIGN LEADING SEPARATE.", "05 F PIC N USAGE NATIONAL."}),
                  {"K K N1  Z M W ", "L L F       L", "KKKKKK", "CCCCCC", "ABCDEF"},
                  ascii_request()},
        // Shift-JIS katakana whose bytes pair up like an overlong UTF-8 form stay Shift-JIS.
        Construct{fixed({"01 R.", "05 \xC0\xB2 PIC X."}), {"E", "L", "K ", "C ", "\xC0\xB2"}},
        // UTF-8 takes the JIS form of a sign as CP932's (WAVE DASH for FULLWIDTH TILDE).
        Construct{fixed({"01 R.", "05 A〜B PIC X."}),
                  {"E", "L", "K   ", "C   ",
                   "A\x81\x60"
                   "B"}}),
    CaseIndexName());

TEST(Constructs, WhatTheConverterCannotDescribeIsSWithItsReason) {
  copybook::Generated generated =
      generate(fixed({"01 R.", "05 A PIC X.", "05 F2 USAGE COMP-2 SYNC.", "05 P1 PIC 9P9.", "05 D1 PIC V9(10).",
                      "05 T1 PIC X(240).", "05 P2 PIC 9(3)PP COMP-3.", "05 P3 PIC P(7)9(3).", "05 P4 PIC 9(3)P(10).",
                      "05 Z1 PIC S9(240).", "05 P5 PIC S9(999) COMP-3.", "05 K PIC X."}));
  ASSERT_TRUE(generated.ok) << generated.errors;
  std::vector<std::string> lines = lines_of(generated.text);
  // A, (slack 7) and F2's 8 bytes, then 2 + 10 + 240 + 2 + 3 + 3 + 240 + 500 bytes of S, then K.
  EXPECT_EQ(lines[0], "ES      H       S" + std::string(999, ' ') + "E");
  EXPECT_EQ(lines[1], "L" + std::string(1015, ' ') + "L");
  EXPECT_EQ(lines[5], "AF2K");
  EXPECT_EQ(generated.errors,
            "book.cpy:4: warning: P1 is written as an S field of 2 bytes: P scaling positions\n"
            "book.cpy:5: warning: D1 is written as an S field of 10 bytes: more than 9 decimals\n"
            "book.cpy:6: warning: T1 is written as an S field of 240 bytes: text of 240 bytes, over the 239 a field "
            "can hold\n"
            "book.cpy:7: warning: P2 is written as an S field of 2 bytes: P scaling in 2 bytes; a scaled field takes 3 "
            "at least\n"
            "book.cpy:8: warning: P3 is written as an S field of 3 bytes: more than 9 decimals\n"
            "book.cpy:9: warning: P4 is written as an S field of 3 bytes: P scaling of more than 9 positions\n"
            "book.cpy:10: warning: Z1 is written as an S field of 240 bytes: a number of 240 bytes, over the 239 a "
            "field can hold\n"
            "book.cpy:11: warning: P5 is written as an S field of 500 bytes: a number of 500 bytes, over the 239 a "
            "field can hold\n");
  EXPECT_NE(
      generated.text.find("\n; P1                                  16      2 S  not converted: P scaling positions\n"),
      std::string::npos)
      << generated.text;
  EXPECT_NE(generated.text.find("\n; (SYNC slack)                         1      7 S\n"), std::string::npos);
}

// Each numeric-edited picture either prints a number text that R reads
// whole (its letter, and the decimals of a V), or stays text with the
// reason in its comment line.
TEST(Constructs, EditedPicturesThatPrintANumberTextAreR) {
  struct Case {
    std::string picture;
    std::string type;  // the comment line's type, and what follows it
  };
  for (const Case& c : std::vector<Case>{
           {"9(8)+", "R"},
           {"ZZ,ZZ9.99-", "R"},
           {"-9(5).99", "R"},
           {"$$,$$9.99CR", "R"},
           {"---,--9.99", "R"},
           {"+++9", "R"},
           {"-$9.99", "R"},
           {"ZZZ.ZZ", "R"},
           {"Z(3)9V9(4)DB", "R4"},
           {"\\\\\\9.99", "R"},
           {"Z,ZZZ,ZZ9", "R"},
           {"$.99", "R"},
           {"**,**9.99", "E  text, not read as a number: check protection (*)"},
           {"ZZBZZ9", "E  text, not read as a number: insertion characters (B, 0, /)"},
           {"99/99/99", "E  text, not read as a number: insertion characters (B, 0, /)"},
           {"9(3)0", "E  text, not read as a number: insertion characters (B, 0, /)"},
           {"$ZZ9.99",
            "E  text, not read as a number: blanks that zero suppression leaves after a fixed sign or "
            "currency sign"},
           {"-ZZ9",
            "E  text, not read as a number: blanks that zero suppression leaves after a fixed sign or "
            "currency sign"},
           {"-$$$9",
            "E  text, not read as a number: blanks that zero suppression leaves after a fixed sign or "
            "currency sign"},
           {"9,99", "E  text, not read as a number: commas that do not group the digits in threes"},
           {"ZZZZ,ZZ9", "E  text, not read as a number: commas that do not group the digits in threes"},
           {"ZZ9.ZZ", "E  text, not read as a number: symbols in an order that prints no number"},
           {"9.999,99", "E  text, not read as a number: symbols in an order that prints no number"},
           {"ZZ9V9(10)", "E  text, not read as a number: more than 9 decimals"},
       }) {
    copybook::Generated generated = generate(fixed({"01 R.", "05 A PIC " + c.picture + "."}));
    ASSERT_TRUE(generated.ok) << c.picture << generated.errors;
    EXPECT_EQ(generated.errors, "") << c.picture;
    std::vector<std::string> lines = lines_of(generated.text);
    std::string comment = lines.back().substr(lines.back().find_first_not_of(" ;A0123456789"));
    EXPECT_EQ(comment, c.type) << c.picture;
  }
}

TEST(Constructs, NumbersNamedAsADateOfSixToEightDigitsGetTheDateLetter) {
  copybook::Generated generated =
      generate(fixed({"01 R.", "05 SALES-DATE PIC 9(8).", "05 DUE-DATE PIC S9(7) COMP-3.",
                      "05 BIRTH-DATE PIC 9(6) COMP-3.",  // four bytes of seven digits: no YYMMDD
                      "05 date-x PIC 9(6).", "05 TOTAL PIC 9(8).", "05 OPEN-DATE PIC 9(8)V9.", "05 DATE5 PIC 9(5).",
                      "05 B-DATE PIC 9(8) COMP.", "05 入荷日付 PIC 9(8).", "05 TEXT-DATE PIC X(8).",
                      "05 SIGNED-DATE PIC S9(8) SIGN TRAILING SEPARATE."}));
  ASSERT_TRUE(generated.ok) << generated.errors;
  std::vector<std::string> lines = lines_of(generated.text);
  EXPECT_EQ(lines[0], "Z       P   P   Z     Z       Z1       Z    U   Z       E       T        ");
  EXPECT_EQ(lines[1], "D       D       D             F             D   D       L       D");
}

struct Fault {
  std::string source;
  std::string message;
  CopybookRequest request = copybook::request();
};

class Faults : public testing::TestWithParam<Fault> {};

TEST_P(Faults, AreReportedWithTheirLineAndWriteNothing) {
  copybook::Generated generated = generate(GetParam().source, GetParam().request);
  EXPECT_FALSE(generated.ok);
  EXPECT_EQ(generated.errors, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Copybooks, Faults,
    testing::Values(
        Fault{fixed({"05 A PIC X.", "COPY OTHER."}),
              "book.cpy:2: COPY member OTHER is not found: no folder was given to look in (-I DIR)\n"},
        Fault{fixed({"01 R.", "05 A PIC X(3)Q."}),
              "book.cpy:2: bad PICTURE X(3)Q: the character 'Q' has no meaning in a picture\n"},
        Fault{fixed({"01 R.", "05 A PIC X(0)."}),
              "book.cpy:2: bad PICTURE X(0): a repetition count in parentheses must be a number from 1\n"},
        Fault{fixed({"01 R.", "05 A PIC XZ9."}),
              "book.cpy:2: bad PICTURE XZ9: a picture that mixes symbols of different kinds\n"},
        Fault{fixed({"01 R.", "05 A.", "10 B PIC X.", "07 C PIC X."}),
              "book.cpy:4: level 7 matches no level above it\n"},
        Fault{fixed({"01 R.", "05 A PIC X.", "10 B PIC X."}),
              "book.cpy:3: an item with a PICTURE cannot have items under it\n"},
        Fault{fixed({"01 R.", "55 A PIC X."}), "book.cpy:2: level 55 is none of 01-49, 66, 77 and 88\n"},
        Fault{fixed({"01 R.", "05 A PIC X USAGE COMP-9."}), "book.cpy:2: unknown usage \"COMP-9\"\n"},
        Fault{fixed({"01 R.", "05 A PIC X FOO."}), "book.cpy:2: \"FOO\" is no clause of a data description entry\n"},
        // In records of varying length a table OCCURS DEPENDING ON may only end the record.
        Fault{fixed({"01 R.", "05 N PIC 9.", "05 A PIC X", "   OCCURS 1 TO 5 DEPENDING ON N.", "05 B PIC X."}),
              "book.cpy:3: OCCURS DEPENDING ON that does not end the record: in a record of varying length what "
              "follows A moves with its count\n",
              copybook::request(SourceForm::Fixed, "", "VB")},
        Fault{fixed({"01 R.", "05 N PIC 9.", "05 G OCCURS 2.", "10 A OCCURS 0 TO 2 DEPENDING ON N PIC X."}),
              "book.cpy:4: OCCURS DEPENDING ON that does not end the record: in a record of varying length what "
              "follows A(1) moves with its count\n",
              copybook::request(SourceForm::Fixed, "", "V")},
        Fault{fixed({"01 R.", "05 A OCCURS 1 TO 5 PIC X."}),
              "book.cpy:2: OCCURS m TO n needs DEPENDING ON the item that holds the count\n"},
        Fault{fixed({"01 R.", "05 N PIC 9.", "05 A OCCURS 5 TO 2 DEPENDING ON N PIC X."}),
              "book.cpy:3: OCCURS m TO n needs an n from 1 and no less than m\n"},
        Fault{fixed({"01 R.", "05 A."}), "book.cpy:2: an elementary item needs a PICTURE\n"},
        Fault{fixed({"01 R.", "05 A PIC X COMP-3."}), "book.cpy:2: usage COMP-3 does not go with this picture\n"},
        Fault{fixed({"01 R.", "05 A PIC S9(19) COMP."}), "book.cpy:2: a binary item of more than 18 digits\n"},
        Fault{fixed({"01 R.", "05 A PIC X.", "05 B REDEFINES C PIC X."}),
              "book.cpy:3: REDEFINES C names no item before it at this level\n"},
        Fault{fixed({"01 R.", "05 A PIC X VALUE 'AB."}), "book.cpy:2: a literal that does not end\n"},
        // Free form that is fixed form: what stops the reader, and where.
        Fault{card("      ", ' ', "01 R.", "") + card("      ", ' ', "05 A PIC X.", "CPYBK001"),
              "book.cpy:2: a level number was expected at column 73, not \"CPYBK001\" (past column 72, where fixed "
              "form ends: is the copybook in fixed form?)\n",
              copybook::request(SourceForm::Free)},
        Fault{card("000100", ' ', "01 R.", ""),
              "book.cpy:1: level 000100 is none of 01-49, 66, 77 and 88 (in columns 1-6, the sequence area of fixed "
              "form: is the copybook in fixed form?)\n",
              copybook::request(SourceForm::Free)},
        Fault{"01  RECORD-A.\n",
              "book.cpy:1: column 7 holds 'C', which is no indicator (blank, *, /, -, D); is the "
              "copybook in free form (--free)?\n"},
        Fault{fixed({"01 R.", "05 A PIC X."}), "book.cpy: no record is named NOPE; the records are R\n",
              copybook::request(SourceForm::Fixed, "NOPE")},
        Fault{fixed({"01 R.", "05 A OCCURS 257 PIC X."}),
              "book.cpy: record R has 257 fields to convert; a row takes 256 cells\n"},
        Fault{fixed({"01 R.", "05 A OCCURS 300 PIC X(28)."}),
              "book.cpy:2: with this OCCURS record R has 8400 bytes; a ruler line holds 8191\n"},
        Fault{fixed({"01 R.", "05 A OCCURS 256 PIC X(32)."}),
              "book.cpy:2: with this OCCURS record R has 8192 bytes; a ruler line holds 8191\n"},
        Fault{fixed({"01 R.", "05 H PIC X(100).", "05 A OCCURS 81 PIC X(100)."}),
              "book.cpy:3: with this OCCURS record R has 8200 bytes; a ruler line holds 8191\n"},
        // Measured before anything is expanded: memory stays small however
        // many fields the OCCURS clauses would make.
        Fault{fixed({"01 R.", "05 A OCCURS 999.", "10 B OCCURS 999.", "15 C OCCURS 9 PIC X(9)."}),
              "book.cpy:2: with this OCCURS record R has 80838081 bytes; a ruler line holds 8191\n"},
        Fault{fixed({"01 R.", "05 A OCCURS 9999.", "10 B OCCURS 9999.", "15 C OCCURS 9999 PIC X(9)."}),
              "book.cpy:2: with this OCCURS record R has more than 1099511627776 bytes; a ruler line holds 8191\n"},
        Fault{fixed({"01 R.", "05 A OCCURS 9999.", "10 B OCCURS 9999.", "15 C OCCURS 9999.",
                     "20 D OCCURS 9999 PIC X(9999)."}),
              "book.cpy:2: with this OCCURS record R has more than 1099511627776 bytes; a ruler line holds 8191\n"},
        Fault{fixed({"01 R.", "05 A PIC X(10).", "05 B REDEFINES A.", "10 C OCCURS 9999 PIC X(9)."}),
              "book.cpy:4: with this OCCURS record R has 89991 bytes; a ruler line holds 8191\n"},
        // A sign a group makes separate takes its byte in every field under it.
        Fault{fixed({"01 R.", "05 A OCCURS 2100 SIGN LEADING SEPARATE.", "10 B PIC S9(3)."}),
              "book.cpy:2: with this OCCURS record R has 8400 bytes; a ruler line holds 8191\n"},
        Fault{"      * nothing but a comment\n", "book.cpy: the copybook describes no data item\n"},
        Fault{"01 R.\n05 " + std::string(240, 'N') + " PIC X.\n",
              "book.cpy: a field name of record R is longer than the 239 bytes a heading holds\n",
              copybook::request(SourceForm::Free)},
        // A NUL byte of the code, not of a comment or columns 73-80, would reach the parameter file.
        Fault{"      *" + std::string(1, '\0') + "\n" + std::string(80, ' ').replace(72, 1, 1, '\0') + "\n" +
                  fixed({"01 R.", "05 A PIC X.  *> " + std::string(1, '\0'),
                         "05 B PIC X VALUE 'A" + std::string(1, '\0') + "'."}),
              "book.cpy:5: a NUL byte (0x00) in the code\n"},
        Fault{fixed({"01 R.", "05 A☃ PIC X."}), "book.cpy:2: a character that Shift-JIS (CP932) lacks\n"},
        Fault{"\xEF\xBB\xBF" + fixed({"01 R.", "05 A PIC X.", "05 B PIC X\xED\xA0\x80."}),
              "book.cpy:3: the text is not valid UTF-8\n"}),
    CaseIndexName());
