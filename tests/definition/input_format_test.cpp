/*
 * Feeds tables of values to the parsers for record format, code page and record frame, with a
 * fresh definition per row so that no row inherits a setting from the one before. outcome_of runs
 * the parser and hands back its result with the text it printed. A row then checks the result, 0
 * or -1, and what the definition holds afterwards; all tables but the Latin one also compare the
 * message. The line number 12 given to the parsers has to agree with the one line12() writes into
 * the expected text.
 */
#include "definition/input_format.h"

#include <gtest/gtest.h>

#include <string>

#include "definition/keywords.h"
#include "definition/parser_outcome.h"

TEST(InputFormat, RecfmNamesOneOfTheRecordFormats) {
  struct Case {
    const char* value;
    bool accepted;
    RecordFormat format;
  };
  // The value is matched as a whole word, so VBS and "V,B" are refused although they start with V.
  // Case, leading blanks and a trailing "; comment" do not matter: "vb  ; blocks" gives
  // VariableBlocked.
  for (const Case& c : {Case{"F", true, RecordFormat::Fixed}, Case{"fb", true, RecordFormat::Fixed},
                        Case{"V", true, RecordFormat::Variable}, Case{"vb  ; blocks", true, RecordFormat::VariableBlocked},
                        Case{" L", true, RecordFormat::Lines}, Case{"VBS", false, RecordFormat::Fixed},
                        Case{"U", false, RecordFormat::Fixed}, Case{"", false, RecordFormat::Fixed},
                        Case{"V,B", false, RecordFormat::Fixed}}) {
    ConversionDefinition definition;
    ParserOutcome outcome = outcome_of([&] { return parse_recfm(c.value, "p.par", 12, definition); });
    EXPECT_EQ(outcome.result, c.accepted ? 0 : -1) << c.value;
    EXPECT_EQ(outcome.message, line12(c.accepted ? "" : "RECFMの値に誤りがあります  (F, V, VB, L)\n")) << c.value;
    // Fixed is also what a new definition holds, so in a refused row this shows that the format
    // was left alone, and in the F and fb rows only the result 0 tells acceptance from refusal.
    EXPECT_EQ(definition.recordFormat, c.format) << c.value;
  }
}

TEST(InputFormat, CodepageTakesOnlyTheFourHostCodePages) {
  const std::string refused = "CODEPAGEの値に誤りがあります  (IBM-930, IBM-939, IBM-1390, IBM-1399)\n";
  struct Case {
    const char* value;
    const char* stored;  // nullptr: refused
  };
  // These names are stored as typed, without the comment: "ibm-1390" stays in lower case. The
  // match covers the whole name, so the extra digit of IBM-9300, the missing hyphen of IBM930 and
  // the iconv suffix //IGNORE are each enough for a refusal.
  for (const Case& c :
       {Case{"IBM-930", "IBM-930"}, Case{"IBM-939 ; Latin lower case", "IBM-939"}, Case{"ibm-1390", "ibm-1390"},
        Case{"IBM-1399", "IBM-1399"}, Case{"IBM-9300", nullptr}, Case{"", nullptr}, Case{"   ", nullptr},
        Case{"UTF-8", nullptr}, Case{"UTF-16", nullptr}, Case{"IBM-930//IGNORE", nullptr}, Case{"IBM930", nullptr},
        Case{"EUC-JP", nullptr}, Case{"IBM1047", nullptr}}) {
    ConversionDefinition definition;
    ParserOutcome outcome = outcome_of([&] { return parse_codepage(c.value, "p.par", 12, definition); });
    EXPECT_EQ(outcome.result, c.stored ? 0 : -1) << c.value;
    EXPECT_EQ(outcome.message, line12(c.stored ? "" : refused)) << c.value;
    EXPECT_EQ(definition.codePage, c.stored ? c.stored : "") << c.value;
  }
}

// The Latin single-byte pages as glibc's iconv names them, also with a
// hyphen after IBM, kept under the iconv name.
TEST(InputFormat, CodepageTakesTheLatinEbcdicPages) {
  struct Case {
    const char* value;
    const char* stored;  // nullptr: refused
  };
  // Unlike the four host pages, these are rewritten to one spelling: "ibm-037" is stored as
  // IBM037. The number needs its three digits, and a single hyphen is the limit.
  for (const Case& c : {Case{"IBM037", "IBM037"}, Case{"ibm-037", "IBM037"}, Case{"IBM500", "IBM500"},
                        Case{"IBM-1141", "IBM1141"}, Case{"Ibm1149", "IBM1149"}, Case{"IBM-871", "IBM871"},
                        Case{"IBM37", nullptr}, Case{"IBM1150", nullptr}, Case{"IBM--037", nullptr}}) {
    ConversionDefinition definition;
    ParserOutcome outcome = outcome_of([&] { return parse_codepage(c.value, "p.par", 12, definition); });
    EXPECT_EQ(outcome.result, c.stored ? 0 : -1) << c.value;
    EXPECT_EQ(definition.codePage, c.stored ? c.stored : "") << c.value;
  }
}

TEST(InputFormat, BothAreKeywordsInAnyCaseAndNeitherIsTheStartOfAnother) {
  EXPECT_NE(find_keyword("recfm=V"), nullptr);
  EXPECT_NE(find_keyword("CodePage=IBM-930"), nullptr);
  // The equals sign must follow the name directly; a blank before it, or inside CODEPAGE, makes
  // the line no keyword.
  EXPECT_EQ(find_keyword("RECFM =V"), nullptr);
  EXPECT_EQ(find_keyword("CODE PAGE=IBM-930"), nullptr);
}

// FRAME's words in any order and case, each setting once; a faulty word is
// named, and the frame stays plain.
TEST(InputFormat, FrameTakesItsWordsInAnyOrder) {
  const std::string list = "  (RDW LE, RDW DATA, HEADER n, TRAILER n, BEFORE n, AFTER n; n は 0 ～ 65535)\n";
  struct Case {
    const char* value;
    RecordFrame frame;
    const char* faulty;  // nullptr: accepted; "": refused with no word to name
  };
  // The frame columns are RDW LE, RDW DATA, header, trailer, before, after, so "after 2 before 4"
  // fills the last two as 4, 2. A number or LE with a comma attached is not a valid word, and the
  // message then names the word it belongs to: "AFTER 2," names AFTER. LE is named itself when it
  // has no RDW before it or comes twice.
  const Case cases[] = {
      {"RDW LE", {true, false, 0, 0, 0, 0}, nullptr},
      {"rdw data", {false, true, 0, 0, 0, 0}, nullptr},
      {"RDW DATA LE HEADER 80", {true, true, 80, 0, 0, 0}, nullptr},
      {"HEADER 1 RDW LE RDW DATA", {true, true, 1, 0, 0, 0}, nullptr},
      {"after 2 before 4 trailer 65535 ; around", {false, false, 0, 65535, 4, 2}, nullptr},
      {"HEADER 0", {}, nullptr},
      {"", {}, ""},
      {"  ; nothing", {}, ""},
      {"RDW", {}, "RDW"},
      {"RDW HEADER 4", {}, "RDW"},
      {"RDW LE LE", {}, "LE"},
      {"RDW BE", {}, "RDW"},
      {"LE", {}, "LE"},
      {"HEADER", {}, "HEADER"},
      {"HEADER x", {}, "HEADER"},
      {"HEADER -1", {}, "HEADER"},
      {"TRAILER 65536", {}, "TRAILER"},
      {"BEFORE 4 BEFORE 4", {}, "BEFORE"},
      {"AFTER 2,", {}, "AFTER"},
      {"RDW LE, HEADER 4", {}, "RDW"},
  };
  for (const Case& c : cases) {
    ConversionDefinition definition;
    definition.frame.header = 99;  // a FRAME given before: the value replaces it
    ParserOutcome outcome = outcome_of([&] { return parse_frame(c.value, "p.par", 12, definition); });
    EXPECT_EQ(outcome.result, c.faulty ? -1 : 0) << c.value;
    // The test for null has to come before the look at the first character, as accepted rows hold
    // a null pointer here.
    std::string named = c.faulty && *c.faulty ? std::string(" [ ") + c.faulty + " ]" : "";
    EXPECT_EQ(outcome.message, line12(c.faulty ? "FRAMEの値に誤りがあります" + named + list : "")) << c.value;
    // A refused value must leave the earlier frame whole, header 99 included; nothing read before
    // the faulty word may stay behind.
    RecordFrame kept;
    kept.header = 99;
    EXPECT_EQ(definition.frame, c.faulty ? kept : c.frame) << c.value;
  }
  EXPECT_NE(find_keyword("Frame=RDW LE"), nullptr);
}
