// The whole-file guess on small samples whose right answer is plain: the
// records of other kinds and their rules, and what the ruler says as a user
// would (fillers, constant parts of a number, codes, halfwords, dates, text
// lines).
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "guess/file_guess.h"
#include "guess/guessed_ruler.h"
#include "guess/layout_refinement.h"

namespace {

using Rng = std::mt19937;

int below(Rng& rng, int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

// Unsigned zoned digits of value, width bytes.
std::string zoned(long value, int width) {
  std::string bytes(static_cast<size_t>(width), '\xF0');
  for (int i = width - 1; i >= 0 && value > 0; --i, value /= 10)
    bytes[static_cast<size_t>(i)] = static_cast<char>(0xF0 | (value % 10));
  return bytes;
}

// Packed digits of value with a C sign, width bytes.
std::string packed(long value, int width) {
  std::string bytes(static_cast<size_t>(width), '\0');
  bytes.back() = static_cast<char>((value % 10) << 4 | 0xC);
  value /= 10;
  for (int i = width - 2; i >= 0; --i, value /= 100)
    bytes[static_cast<size_t>(i)] = static_cast<char>((value / 10 % 10) << 4 | value % 10);
  return bytes;
}

// EBCDIC capitals S to Z (no zoned digit with a sign), 2..width of them,
// padded with blanks.
std::string name(Rng& rng, int width) {
  std::string bytes;
  for (int i = 1 + below(rng, width - 1); i >= 0; --i) bytes += static_cast<char>(0xE2 + below(rng, 8));
  return bytes + std::string(static_cast<size_t>(width) - bytes.size(), '\x40');
}

std::string halfword(int value) { return {static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)}; }

RecordSample sample_of(int count, const std::function<std::string(Rng&, int)>& record) {
  Rng rng(11);
  RecordSample sample;
  for (int i = 0; i < count; ++i) sample.records.push_back(record(rng, i));
  return sample;
}

GuessedRuler ruler_of(const RecordSample& sample, RecordFormat format = RecordFormat::Fixed) {
  return write_guessed_rulers(guess_file_layout(sample, format), true);
}

}  // namespace

TEST(DateDigits, AreValidDaysOfTheirForm) {
  struct Case {
    const char* digits;
    bool day;
  };
  const Case cases[] = {{"20261231", true},  {"20240229", true}, {"20261301", false}, {"20260231", false},
                        {"18991231", false}, {"1261205", true},  {"0991231", true},   {"3261205", false},
                        {"261205", true},    {"260230", false},  {"00000000", false}};
  for (const Case& c : cases) EXPECT_EQ(is_date_digits(c.digits), c.day) << c.digits;
}

// What the ruler says of the fields of a detail record, each case one
// behaviour; the records have no other kinds.
TEST(FileGuess, WritesFieldsAsAUserWould) {
  struct Case {
    const char* what;
    std::function<std::string(Rng&, int)> record;
    const char* fieldLine;
    const char* formatLine;
  };
  const Case cases[] = {
      {"a blank, zero and low-value filler between numbers is S, not E",
       [](Rng& rng, int) {
         return zoned(below(rng, 99999), 6) + std::string(4, '\x40') + packed(below(rng, 99999), 4) +
                std::string(3, '\xF0') + name(rng, 8) + std::string(3, '\0') + zoned(below(rng, 9999), 4);
       },
       "Z     S   P   S  E       S  Z   ", ",         ,      L          ,"},
      {"the constant year and month of a monthly date stay in it, with D",
       [](Rng& rng, int) { return zoned(20261200 + 1 + below(rng, 28), 8) + name(rng, 10); }, "Z       E         ",
       "D       L"},
      {"a CYYMMDD date after a record type is one field, the type's digit not its century",
       [](Rng& rng, int) { return std::string("\xC4\xF1") + zoned(1261200 + 1 + below(rng, 28), 7) + name(rng, 6); },
       "S Z      E     ", "  D      L"},
      {"a constant letter before unsigned digits is one code of text",
       [](Rng& rng, int i) { return std::string("\xC4\xF1\xC3") + zoned(i * 7919 % 100000, 5) + name(rng, 8); },
       "S E     E       ", "  L     L"},
      {"halfwords of small values are U unsigned, B with negatives",
       [](Rng& rng, int) {
         return name(rng, 6) + halfword(below(rng, 1200)) + halfword(below(rng, 900) - 300) +
                packed(below(rng, 999), 3);
       },
       "E     U B P  ", "L     , , ,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GuessedRuler ruler = ruler_of(sample_of(200, c.record));
    EXPECT_EQ(ruler.fieldLine, c.fieldLine);
    EXPECT_EQ(ruler.formatLine, c.formatLine);
  }
}

// Text lines hold K and N only: a Shift-JIS name padded with full-width
// blanks is one K field, letters before digits and a blank between two
// numbers end a field, and an ASCII date gets D with the blank before it.
TEST(FileGuess, TextLinesHoldKAndNFields) {
  RecordSample sample = sample_of(200, [](Rng& rng, int) {
    std::string kanji;
    for (int i = 1 + below(rng, 4); i > 0; --i)
      kanji += std::string{static_cast<char>(0x88 + below(rng, 20)), static_cast<char>(0x40 + below(rng, 60))};
    while (kanji.size() < 12) kanji += "\x81\x40";
    std::string code{static_cast<char>('A' + below(rng, 26)), static_cast<char>('A' + below(rng, 26))};
    std::string amount = std::to_string(1 + below(rng, 99999));
    return code + std::string(7 - amount.size(), ' ') + amount + kanji + " 202612" +
           std::to_string(10 + below(rng, 18));
  });
  GuessedRuler ruler = ruler_of(sample, RecordFormat::Lines);
  EXPECT_EQ(ruler.fieldLine, "K N      K           N        ");
  EXPECT_EQ(ruler.formatLine, "L ,      L           D");
}

// Headers and trailers by their record type get LINE2 rules that skip them,
// a second detail kind a rule with its own layout; the main layout is
// guessed from the rest.
TEST(FileGuess, SetsOtherKindsApartWithTheirRules) {
  RecordSample sample = sample_of(240, [](Rng& rng, int i) {
    if (i % 40 == 0) return std::string("\xC8\xC4") + zoned(20261201, 8) + std::string(10, '\x40');
    if (i % 40 == 39) return std::string("\xE3\xD9") + zoned(38, 5) + std::string(13, '\x40');
    if (i % 3 == 0) return std::string("\xC4\xF2") + packed(below(rng, 99999), 4) + name(rng, 14);
    return std::string("\xC4\xF1") + name(rng, 10) + zoned(below(rng, 99999), 8);
  });
  GuessedRuler ruler = ruler_of(sample);
  EXPECT_EQ(ruler.fieldLine, "S E         Z       ");
  const std::vector<std::string> rules = {
      ";   推定：1 桁目が X'C8C4' のレコード 6 件は形がほかと違います（見出しか件数か）",
      "LINE2=0 x\"C8C4\"",
      ";   推定：1 桁目が X'C4F2' のレコード 76 件は別のレイアウトです",
      "LINE2=0 x\"C4F2\"",
      "S P   E             ",
      "  ,   L",
      ";   推定：1 桁目が X'E3D9' のレコード 6 件は形がほかと違います（見出しか件数か）",
      "LINE2=0 x\"E3D9\"",
  };
  EXPECT_EQ(ruler.ruleLines, rules);
}

// Without a record type, a first record of another shape gets LINE1=1 and
// a last one only a comment.
TEST(FileGuess, FindsAHeaderAndTrailerByTheirPlace) {
  RecordSample sample = sample_of(150, [](Rng& rng, int i) {
    if (i == 0) return std::string("\xB0\xA1\xB1\xA2\xB2\xA3") + zoned(20261201, 8) + std::string(6, '\x40');
    if (i == 149) return zoned(148, 6) + std::string(14, '\x40');
    return name(rng, 8) + zoned(below(rng, 99999), 6) + packed(below(rng, 99999), 6);
  });
  GuessedRuler ruler = ruler_of(sample);
  EXPECT_EQ(ruler.fieldLine, "E       Z     P     ");
  const std::vector<std::string> rules = {
      ";   推定：最初のレコードは形がほかと違います（見出しか）",
      "LINE1=1",
      ";   推定：最後のレコードは形がほかと違います（件数か）  推定から外しました",
  };
  EXPECT_EQ(ruler.ruleLines, rules);
}
