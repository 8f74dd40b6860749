// The hints from the first records' bytes, end to end: a packed or zoned
// field whose signs stand a byte off the ruler's end gets its likely
// columns, and Latin lower case read as katakana gets CODEPAGE=IBM-939;
// the correct rulers (and the code page) give no hint line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/host_text.h"
#include "support/record_fixture.h"

namespace {

// What follows the counts line of a run that read all the records.
std::string after_counts(const ProcessResult& result) {
  std::string console = cp932::to_utf8(result.output);
  size_t counts = console.find("読み込みレコード数");
  return counts == std::string::npos ? console : console.substr(console.find('\n', counts) + 1);
}

ProcessResult convert(ConversionRun& run, const std::vector<std::string>& lines, const std::string& input) {
  return run.convert(fixture::parameter_file(lines), input);
}

// 12 records: a code, a packed amount, a zoned count, a name.
std::string number_records() {
  std::string records;
  for (int i = 0; i < 12; ++i) {
    records += fixture::ebcdic("K" + std::to_string(i % 10), 3) +
               fixture::packed(82248876 + 1111 * i - 5000 * (i % 3), 5) +
               fixture::zoned(i % 4 == 0 ? -7 * i : 31 * i, 4) + fixture::ebcdic("ABC", 4);
  }
  return records;
}

}  // namespace

TEST(RecordHints, SignsOffTheFieldsEndNameItsColumns) {
  struct Case {
    const char* name;
    std::string ruler;
    std::string hint;  // UTF-8, empty for none
  };
  const std::vector<Case> cases = {
      {"correct", "E  P    Z   E   ", ""},
      {"packed one byte late", "E   P    Z  E   ",
       "ヒント：2 番目の項目（P、5-9 桁）の符号は、ほとんどのレコードで 8 桁目にあります。項目は 4-8 桁のようです\n"},
      {"zoned one byte long", "E  P    Z    E  ",
       "ヒント：3 番目の項目（Z、9-13 桁）の符号は、ほとんどのレコードで 12 桁目にあります。項目は 9-12 "
       "桁のようです\n"},
  };
  for (const Case& c : cases) {
    ConversionRun run;
    ProcessResult result = convert(run, {c.ruler}, number_records());
    EXPECT_EQ(result.status, 0) << c.name;
    std::string hints = after_counts(result);
    if (c.hint.empty()) {
      EXPECT_EQ(cp932::to_utf8(result.output), finished_run_text(12, 12)) << c.name;
    } else {
      EXPECT_NE(hints.find(c.hint), std::string::npos) << c.name << "\n" << hints;
    }
  }
}

TEST(RecordHints, LatinLowerCaseReadAsKatakanaNamesTheCodePage) {
  const char* const names[] = {"Delta Pivovar", "Brno Sklad",  "Praha Market", "Olomouc Depo", "Zlin Obchod",
                               "Plzen Pivo",    "Ostrava Hut", "Liberec Sklo", "Jihlava Mlyn", "Kladno Ocel"};
  std::string records;
  for (const char* name : names) {
    std::string text = host_text("IBM-939", name);
    records += fixture::ebcdic("A1", 2) + text + std::string(16 - text.size(), '\x40');
  }
  ConversionRun run;
  ProcessResult result = convert(run, {"E E               "}, records);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(after_counts(result),
            "ヒント：10 件のレコードの E 項目に、大文字のあとに半角カタカナが続く語があります（最初はレコード 1 の 3 "
            "桁目からの項目）。英小文字のテキストのようです。CODEPAGE=IBM-939 で読めます\n");
  ConversionRun latin;
  result = convert(latin, {"E E               ", "CODEPAGE=IBM-939"}, records);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(cp932::to_utf8(result.output), finished_run_text(10, 10));
}

// Katakana text with capital letters before it (a code, a class) is no
// lower case: the voiced marks and long vowels show it.
TEST(RecordHints, KatakanaAfterCapitalsIsNoLowerCase) {
  const char* const names[] = {"Aｸﾗｽ ﾃﾞﾝｷ", "Bｸﾞﾙｰﾌﾟ", "Cｼｮｯﾌﾟ", "Dﾗｲﾝ ﾌﾞﾋﾝ", "Eﾀｲﾌﾟ ｺｰﾄﾞ",
                               "Fｺｰｽ",      "Gｾｯﾄ",    "Hﾎﾞｯｸｽ", "Iﾀﾞｲ",      "Jｹﾞｰﾄ"};
  std::string records;
  for (const char* name : names) records += fixture::ebcdic(name, 16);
  ConversionRun run;
  ProcessResult result = convert(run, {"E               "}, records);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(cp932::to_utf8(result.output), finished_run_text(10, 10));
}
