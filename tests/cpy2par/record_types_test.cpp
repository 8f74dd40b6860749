// Record types from a copybook: the LINE2 rules cpy2par writes for a type
// field's level-88 values, each type with its own layout, and the records
// hoshizu then converts with no hand edit; --types leaves the others to
// the .IGN file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "copybook_support.h"
#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/process.h"
#include "support/record_fixture.h"
#include "support/strict_worksheet.h"

namespace {

using copybook::fixed;

// Header, detail and trailer records told apart by REC-KIND, the 88 names
// in another order than the REDEFINES alternatives they go with.
const std::vector<std::string> kBatchCopybook = {"01 BATCH-RECORD.",
                                                 "   05 REC-KIND PIC X.",
                                                 "      88 HEADER-KIND VALUE 'H'.",
                                                 "      88 DETAIL-KIND VALUE 'D'.",
                                                 "      88 TRAILER-KIND VALUE 'T'.",
                                                 "   05 DETAIL-PART.",
                                                 "      10 ITEM PIC X(4).",
                                                 "      10 QTY PIC S9(5) COMP-3.",
                                                 "      10 PRICE PIC 9(5)V99.",
                                                 "   05 HEADER-PART REDEFINES DETAIL-PART.",
                                                 "      10 RUN-DATE PIC 9(8).",
                                                 "      10 FILLER PIC X(6).",
                                                 "   05 TRAILER-PART REDEFINES DETAIL-PART.",
                                                 "      10 TOTAL-COUNT PIC 9(5).",
                                                 "      10 FILLER PIC X(9)."};

std::string header(long long date) {
  return fixture::ebcdic("H", 1) + fixture::zoned(date, 8) + fixture::ebcdic("", 6);
}
std::string detail(const std::string& item, long long qty, long long price) {
  return fixture::ebcdic("D", 1) + fixture::ebcdic(item, 4) + fixture::packed(qty, 3) + fixture::zoned(price, 7);
}
std::string trailer(long long count) {
  return fixture::ebcdic("T", 1) + fixture::zoned(count, 5) + fixture::ebcdic("", 9);
}

// cpy2par with these arguments on the copybook in the run's directory.
ProcessResult cpy2par(const ConversionRun& run, const std::string& arguments) {
  return run_process("/bin/sh", {"-c", "cd '" + run.dir().path() + "' && '" + std::string(HOSHIZU_BIN_DIR) +
                                           "/cpy2par' book.cpy -o book.par " + arguments + " 2>&1"});
}

// The lines of the parameter file from its LINE2 rules to its first TITLE.
std::vector<std::string> rule_lines(const std::string& parameters) {
  std::vector<std::string> lines = copybook::lines_of(parameters), rules;
  for (size_t i = 2; i < lines.size() && lines[i] != "TITLE"; ++i) rules.push_back(lines[i]);
  return rules;
}

}  // namespace

TEST(RecordTypes, EachTypeConvertsWithItsOwnLayout) {
  ConversionRun run;
  run.dir().write("book.cpy", fixed(kBatchCopybook));
  ProcessResult made = cpy2par(run, "");
  ASSERT_EQ(made.status, 0) << made.output;
  std::string parameters = run.dir().read("book.par");
  EXPECT_EQ(rule_lines(parameters),
            (std::vector<std::string>{
                "; DETAIL-KIND: REC-KIND VALUE 'D', record type DETAIL-PART", "LINE2=0 x\"C4\"", "EE   P  Z2     ",
                "LL      F", "; HEADER-KIND: REC-KIND VALUE 'H', record type HEADER-PART", "LINE2=0 x\"C8\"",
                "EZ       S     ", "LD", "; TRAILER-KIND: REC-KIND VALUE 'T', record type TRAILER-PART",
                "LINE2=0 x\"E3\"", "EZ    S        ", "L"}))
      << parameters;
  ProcessResult result =
      run.convert(parameters, header(20260104) + detail("AB12", -12, 12345) + detail("ZZ", 5, 7) + trailer(2));
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  EXPECT_EQ(
      sheet::cell_lines(run.sheet()),
      (std::vector<std::string>{"A1 ^REC-KIND", "B1 ^ITEM",     "C1 ^QTY",         "D1 ^PRICE",     "A2 ^REC-KIND",
                                "B2 ^RUN-DATE", "A3 ^REC-KIND", "B3 ^TOTAL-COUNT", "A4 'H",         "B4 46026 #F2",
                                "A5 'D",        "B5 'AB12",     "C5 -12 #FF",      "D5 123.45 #82", "A6 'D",
                                "B6 'ZZ",       "C6 5 #FF",     "D6 0.07 #82",     "A7 'T",         "B7 2 #FF"}));
}

// --types converts the types named (by their 88 names or a word of one);
// the others' records go to the .IGN file as they came.
TEST(RecordTypes, TheTypesLeftOutGoToTheUnprocessedFile) {
  for (const std::string& types : {std::string("DETAIL-KIND"), std::string("detail")}) {
    ConversionRun run;
    run.dir().write("book.cpy", fixed(kBatchCopybook));
    ProcessResult made = cpy2par(run, "--types " + types);
    ASSERT_EQ(made.status, 0) << made.output;
    std::string parameters = run.dir().read("book.par");
    std::vector<std::string> rules = rule_lines(parameters);
    EXPECT_EQ(
        rules,
        (std::vector<std::string>{
            "; DETAIL-KIND: REC-KIND VALUE 'D', record type DETAIL-PART", "LINE2=0 x\"C4\"", "EE   P  Z2     ",
            "LL      F", "; HEADER-KIND: REC-KIND VALUE 'H', record type HEADER-PART, not converted (--types)",
            "LINE2=0 x\"C8\"", "; TRAILER-KIND: REC-KIND VALUE 'T', record type TRAILER-PART, not converted (--types)",
            "LINE2=0 x\"E3\"", "DIR=./"}))
        << parameters;
    std::string records = header(20260104) + detail("AB12", -12, 12345) + trailer(1);
    ProcessResult result = run.convert(parameters, records);
    ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
    EXPECT_EQ(sheet::cell_lines(run.sheet()),
              (std::vector<std::string>{"A1 ^REC-KIND", "B1 ^ITEM", "C1 ^QTY", "D1 ^PRICE", "A2 'D", "B2 'AB12",
                                        "C2 -12 #FF", "D2 123.45 #82"}));
    EXPECT_EQ(run.dir().read("in.IGN"), header(20260104) + trailer(1));
  }
}

// Several 01 records, each with its own type field: the file is as long as
// the longest, the records go with the 88 names they share a word with, and
// each value of an 88 entry is a rule.
TEST(RecordTypes, SeveralRecordsAreTypesOfOneFile) {
  ConversionRun run;
  run.dir().write("book.cpy",
                  fixed({"01 HEADER-REC.", "05 H-TYPE PIC X(2).", "88 IS-HEADER VALUE 'HD'.", "05 H-DAY PIC 9(2).",
                         "01 DETAIL-REC.", "05 D-TYPE PIC X(2).", "88 IS-DETAIL VALUES ARE 'D1' 'D2'.",
                         "05 D-AMOUNT PIC S9(5) COMP-3.", "05 D-NAME PIC X(3)."}));
  ProcessResult made = cpy2par(run, "");
  ASSERT_EQ(made.status, 0) << made.output;
  std::string parameters = run.dir().read("book.par");
  std::vector<std::string> lines = copybook::lines_of(parameters);
  EXPECT_EQ(lines[0], "E Z S   ");  // padded to the detail record's 8 bytes
  EXPECT_EQ(rule_lines(parameters),
            (std::vector<std::string>{
                "; IS-HEADER: H-TYPE VALUE 'HD', record type HEADER-REC", "LINE2=0 x\"C8C4\"", "E Z S   ", "L",
                "; IS-DETAIL: D-TYPE VALUE 'D1', record type DETAIL-REC", "LINE2=0 x\"C4F1\"", "E P  E  ", "L    L",
                "; IS-DETAIL: D-TYPE VALUE 'D2', record type DETAIL-REC", "LINE2=0 x\"C4F2\"", "E P  E  ", "L    L"}))
      << parameters;
  ProcessResult result =
      run.convert(parameters, fixture::ebcdic("HD", 2) + fixture::zoned(31, 2) + fixture::ebcdic("", 4) +
                                  fixture::ebcdic("D2", 2) + fixture::packed(-345, 3) + fixture::ebcdic("ABC", 3));
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  EXPECT_EQ(sheet::cell_lines(run.sheet()),
            (std::vector<std::string>{"A1 ^H-TYPE", "B1 ^H-DAY", "A2 ^D-TYPE", "B2 ^D-AMOUNT", "C2 ^D-NAME", "A3 'HD",
                                      "B3 31 #FF", "A4 'D2", "B4 -345 #FF", "C4 'ABC"}));
}

// The key each kind of value gives, and why some give none.
TEST(RecordTypes, KeysOfEachKindOfValue) {
  struct Case {
    std::string field;  // the type field's entry
    std::string value;  // the 88 entry's VALUE clause
    std::string rule;   // the LINE2 line, or the comment saying why there is none
  };
  for (const Case& c : {
           Case{"PIC X(3)", "VALUE 'A'", "LINE2=0 x\"C14040\""},
           Case{"PIC X(2)", "VALUE \"O'\"", "LINE2=0 x\"D67D\""},
           Case{"PIC X(2)", "VALUE SPACES", "LINE2=0 x\"4040\""},
           Case{"PIC X(2)", "VALUE HIGH-VALUES", "LINE2=0 x\"FFFF\""},
           Case{"PIC X(2)", "VALUE ALL '*'", "LINE2=0 x\"5C5C\""},
           Case{"PIC X(2)", "VALUE X'0102'", "LINE2=0 x\"0102\""},
           Case{"PIC 9(3)", "VALUE 7", "LINE2=0 x\"F0F0F7\""},
           Case{"PIC 9(3)", "VALUE ZERO", "LINE2=0 x\"F0F0F0\""},
           Case{"PIC X", "VALUE 'A' THRU 'C'", "; no LINE2 rule for it: a range of values (THRU) is no one key"},
           Case{"PIC S9", "VALUE 1", "; no LINE2 rule for it: a signed number may hold its sign as C or F"},
           Case{"PIC X(2)", "VALUE 'ABC'", "; no LINE2 rule for it: a value longer than its field"},
           Case{"PIC X", "VALUE 'a'",
                "; no LINE2 rule for it: the character 'a' has no EBCDIC code common to all hosts"},
           Case{"PIC X(21)", "VALUE 'A'", "; no LINE2 rule for it: a type field over the 20 bytes of a key"},
       }) {
    copybook::Generated generated =
        copybook::generate(fixed({"01 R.", "05 T " + c.field + ".", "88 ONE-KIND " + c.value + ".",
                                  "05 ONE-PART PIC X.", "05 TWO-PART REDEFINES ONE-PART PIC 9."}));
    ASSERT_TRUE(generated.ok) << generated.errors;
    std::vector<std::string> rules = rule_lines(generated.text);
    ASSERT_GE(rules.size(), 2u) << c.field << " " << c.value;
    EXPECT_EQ(rules[1], c.rule) << c.field << " " << c.value;
  }
}

TEST(RecordTypes, ATypeNameThatNamesNoneIsRefused) {
  ConversionRun run;
  run.dir().write("book.cpy", fixed(kBatchCopybook));
  run.dir().write("book.par", "old\n");
  ProcessResult made = cpy2par(run, "--types DETAIL,KIND");
  EXPECT_EQ(made.status, 1);
  EXPECT_EQ(made.output,
            "book.cpy: --types: KIND is no record type, or more than one; the types are HEADER-KIND, "
            "DETAIL-KIND, TRAILER-KIND\n");
  EXPECT_EQ(run.dir().read("book.par"), "old\n");
}

// Level-88 values that tell no record types apart leave the file as it
// was: a flag whose one condition names no alternative, and a field after
// the alternatives.
TEST(RecordTypes, ConditionsOfOtherFieldsGiveNoRules) {
  for (const std::vector<std::string>& code :
       {std::vector<std::string>{"01 R.", "05 STATE PIC X.", "88 ACTIVE VALUE 'A'.", "05 DAY-N PIC 9(8).",
                                 "05 DAY-X REDEFINES DAY-N PIC X(8)."},
        std::vector<std::string>{"01 R.", "05 ONE-PART PIC X.", "05 TWO-PART REDEFINES ONE-PART PIC 9.",
                                 "05 KIND PIC X.", "88 ONE-KIND VALUE '1'.", "88 TWO-KIND VALUE '2'."}}) {
    copybook::Generated generated = copybook::generate(fixed(code));
    ASSERT_TRUE(generated.ok) << generated.errors;
    EXPECT_EQ(generated.text.find("\nLINE2="), std::string::npos) << generated.text;
  }
}

// From an ASCII system the keys are ASCII bytes.
TEST(RecordTypes, KeysFromAnAsciiSystemAreAscii) {
  CopybookRequest request = copybook::request();
  request.ascii = true;
  copybook::Generated generated =
      copybook::generate(fixed({"01 R.", "05 T PIC X(2).", "88 ONE-KIND VALUE 'h'.", "05 ONE-PART PIC X.",
                                "05 TWO-PART REDEFINES ONE-PART PIC 9."}),
                         request);
  ASSERT_TRUE(generated.ok) << generated.errors;
  std::vector<std::string> rules = rule_lines(generated.text);
  ASSERT_GE(rules.size(), 2u) << generated.text;
  EXPECT_EQ(rules[1], "LINE2=0 x\"6820\"");
}
