// The hints as a property, end to end: random correct setups (a ruler of
// random fields, records of realistic values, fixed-length, V or VB) give
// no hint, and the same files with one mistake a user makes give the hint
// that names it in nearly every case. Each shard runs its own seeds;
// HOSHIZU_HINT_SETUPS sets how many (the figures of a longer run).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/correct_setups.h"
#include "support/record_fixture.h"

namespace {

using Random = std::mt19937;
using fixture::pick;
using fixture::words;

// One item of the ruler. The length counts both the bytes in a record and the columns the item
// takes in the ruler line, which is why the two stay equal in size.
struct Field {
  char letter;
  int length;
  int decimals;  // -1: none
};

// A record's value of one field, as the host writes it.
std::string value(Random& random, const Field& field) {
  auto length = static_cast<size_t>(field.length);
  // The magnitude is ten to the power of the field's length, with the length capped at six. For
  // four bytes it is 10000, so the number falls between -3333 and 9999 and about a quarter of the
  // numbers are negative.
  long long magnitude = 1;
  for (int i = 0; i < std::min(field.length, 6); ++i) magnitude *= 10;
  long long number = std::uniform_int_distribution<long long>(-magnitude / 3, magnitude - 1)(random);
  switch (field.letter) {
    case 'E': return fixture::ebcdic(words(random, length), length);
    case 'J': return fixture::jef(fixture::kanji_word(random), length);
    case 'K': return fixture::padded(words(random, length), length);
    // The remainder keeps the sign and stays within a tenth of the magnitude. For four digits that
    // is -1000 to 1000, so the value fits and nearly always starts with a zero.
    case 'Z': return fixture::zoned(number % (magnitude / 10 + 1), length);
    case 'P': return fixture::packed(number, length);
    case 'N': {
      std::string digits = std::to_string(std::abs(number % (magnitude / 10 + 1)));
      if (digits.size() > length) digits = digits.substr(digits.size() - length);
      return std::string(length - digits.size(), ' ') + digits;
    }
    // Dividing by 7 keeps the number well inside the narrowest field: two bytes give a magnitude
    // of 100, hence values from -4 to 14.
    case 'B': return fixture::binary(number / 7, length);
    case 'U': return fixture::binary(std::abs(number) / 7, length);
    // An S field is one byte repeated, either the EBCDIC blank or zero; the choice is made once
    // for the whole field.
    default: return std::string(length, pick(random, 0, 1) ? '\x40' : '\0');
  }
}

// A ruler of random fields after a one-byte record type (H or D in EBCDIC),
// ending with a text field long enough that trimming its blanks leaves it.
struct RandomSetup {
  std::vector<Field> fields;
  std::vector<std::string> records;
  std::string recfm;  // "", "RECFM=V" or "RECFM=VB"
  // Records to a block, the last block taking what is left. It is drawn for every framing, since a
  // V setup is also written in blocks for the "VB read as V" mistake.
  int blockRecords = 1;

  std::string ruler() const {
    std::string line;
    for (const Field& field : fields) {
      std::string piece(static_cast<size_t>(field.length), ' ');
      piece[0] = field.letter;
      if (field.decimals >= 0) piece[1] = static_cast<char>('0' + field.decimals);
      line += piece;
    }
    return line;
  }
  long length() const { return static_cast<long>(ruler().size()); }
};

// Draws a whole setup from the generator. The order of the draws is part of the result: a draw
// added or moved here changes every setup that follows from the same seed, and the picks made
// later in trials().
RandomSetup make_setup(Random& random) {
  RandomSetup setup;
  setup.fields.push_back({'E', 1, -1});
  const char letters[] = "EJKZPNBUS";
  for (int count = pick(random, 2, 8); count > 0; --count) {
    // The bounds are those of the nine letters above and must follow them when a letter is added.
    char letter = letters[pick(random, 0, 8)];
    Field field{letter, pick(random, 2, 12), -1};
    // Kanji take two bytes each, so the length is made even; an odd one would bring a hint of its
    // own and spoil the correct setup.
    if (letter == 'J') field.length = 2 * pick(random, 1, 6);
    if (letter == 'B' || letter == 'U') field.length = 2 << pick(random, 0, 2);
    // From three bytes up, so the letter and the digit always leave a blank column in the item.
    if ((letter == 'Z' || letter == 'P' || letter == 'N') && field.length >= 3 && pick(random, 0, 1))
      field.decimals = pick(random, 1, 2);
    setup.fields.push_back(field);
  }
  setup.fields.push_back({'E', pick(random, 24, 40), -1});
  int recordCount = pick(random, 30, 200);
  for (int i = 0; i < recordCount; ++i) {
    std::string record = i % 10 == 0 ? "\xC8" : "\xC4";  // H: a header record, skipped; D: data
    // Starts at field 1, because field 0 is the record type byte already written.
    for (size_t f = 1; f < setup.fields.size(); ++f) record += value(random, setup.fields[f]);
    setup.records.push_back(record);
  }
  // Two of the four outcomes, 0 and 3, leave recfm empty, so about half of the setups are
  // fixed-length and a quarter each are V and VB.
  int framing = pick(random, 0, 3);
  if (framing == 1) setup.recfm = "RECFM=V";
  if (framing == 2) setup.recfm = "RECFM=VB";
  setup.blockRecords = pick(random, 1, 12);
  return setup;
}

std::string v_input(const RandomSetup& setup) { return fixture::v_records(setup.records); }

// The records after descriptor words as a little-endian system writes them
// (low byte first), their lengths with or without the word.
std::string little_endian_v(const std::vector<std::string>& records, bool dataOnly) {
  std::string input;
  for (const std::string& record : records) {
    size_t length = record.size() + (dataOnly ? 0 : 4);
    // A record of 60 bytes gets the word 40 00 00 00, or 3C 00 00 00 when only the data count.
    // Only two bytes hold the length; the largest block made here, 12 records of 137 bytes, stays
    // far below that limit.
    input += std::string{static_cast<char>(length & 0xFF), static_cast<char>(length >> 8), '\0', '\0'} + record;
  }
  return input;
}

// Bytes a file header of another system may hold: text and binary.
std::string header_bytes(Random& random, int length) {
  std::string header;
  for (int i = 0; i < length; ++i) header += static_cast<char>(pick(random, 0, 255));
  return header;
}
std::string vb_input(const RandomSetup& setup) {
  std::string input;
  for (size_t i = 0; i < setup.records.size(); i += static_cast<size_t>(setup.blockRecords)) {
    // With 100 records in blocks of 12, the ninth block ends at record 100 and holds four.
    size_t end = std::min(setup.records.size(), i + static_cast<size_t>(setup.blockRecords));
    input += fixture::vb_block(
        {setup.records.begin() + static_cast<long>(i), setup.records.begin() + static_cast<long>(end)});
  }
  return input;
}
std::string input_of(const RandomSetup& setup) {
  if (setup.recfm == "RECFM=V") return v_input(setup);
  if (setup.recfm == "RECFM=VB") return vb_input(setup);
  std::string input;
  for (const std::string& record : setup.records) input += record;
  return input;
}

// One run: the parameter file's lines and the input.
struct Trial {
  std::string mistake;  // empty for the correct setup
  std::string ruler;
  std::string recfm;
  // What follows "LINE2=0 " in the parameter file. The default is the EBCDIC H that starts every
  // tenth record, so a correct key always finds a match.
  std::string key = "x\"C8\"";
  std::string input;
  std::string expected;  // the hint line that names the mistake (UTF-8), or empty
  std::string frame{};   // a FRAME line, or empty
};

std::string console_of(const Trial& trial) {
  std::vector<std::string> lines = {trial.ruler, "LINE2=0 " + trial.key};
  if (!trial.recfm.empty()) lines.push_back(trial.recfm);
  if (!trial.frame.empty()) lines.push_back(trial.frame);
  ConversionRun run;
  return cp932::to_utf8(run.convert(fixture::parameter_file(lines), trial.input).output);
}

std::string length_hint(long found, long ruler) {
  long difference = std::labs(found - ruler);
  return "ヒント：入力は " + std::to_string(found) + " バイトごとに繰り返しているようです。項目定義（1 行目）の " +
         std::to_string(ruler) + " バイトは " + std::to_string(difference) + " バイト" +
         (found > ruler ? "短い" : "長い") + "ようです\n";
}

const std::string kVariable = "ヒント：入力はレコード記述子（RDW）でつながっています。RECFM=V のファイルのようです\n";
const std::string kBlocked =
    "ヒント：入力はブロック記述子（BDW）とその中のレコード記述子（RDW）でつながっています。RECFM=VB "
    "のファイルのようです\n";

// The correct setup and its mistakes.
std::vector<Trial> trials(const RandomSetup& setup, Random& random) {
  // The unchanged setup comes first, then the quoted key, which suits every framing: "H" is the
  // byte 48 while the records start with C8 or C4, so it matches none.
  const std::string ruler = setup.ruler();
  const std::string input = input_of(setup);
  std::vector<Trial> all = {{"", ruler, setup.recfm, "x\"C8\"", input, ""}};
  all.push_back(
      {"quoted key", ruler, setup.recfm, "\"H\"", input,
       "ヒント：p.par(    2):LINE2 のキーに合うレコードはありませんでした。EBCDIC のデータなら x\"C8\" と書きます\n"});
  const std::string littleEndian = "ヒント：入力は長さが下位バイトから書かれた記述子でつながっているようです。";
  if (setup.recfm == "RECFM=V") {
    int headerLength = pick(random, 1, 300);
    std::string header = header_bytes(random, headerLength);
    std::string dataOnly = little_endian_v(setup.records, true);
    // These two are correct because their FRAME line describes the file. The same inputs come back
    // below without that line, as the mistakes whose hints must supply it.
    all.push_back({"", ruler, "RECFM=V", "x\"C8\"", dataOnly, "", "FRAME=RDW LE DATA HEADER 0"});
    all.push_back(
        {"", ruler, "RECFM=V", "x\"C8\"", header + input, "", "FRAME=HEADER " + std::to_string(headerLength)});
    all.push_back({"little-endian V", ruler, "RECFM=V", "x\"C8\"", little_endian_v(setup.records, false),
                   littleEndian + "RECFM=V、FRAME=RDW LE で読めます\n"});
    all.push_back(
        {"lengths of the data", ruler, "RECFM=V", "x\"C8\"", dataOnly,
         "ヒント：入力は長さが下位バイトから書かれ、記述子の 4 バイトを含まない記述子でつながっているようです。"
         "RECFM=V、FRAME=RDW LE DATA で読めます\n"});
    all.push_back({"a file header", ruler, "RECFM=V", "x\"C8\"", header + input,
                   "ヒント：入力は先頭の " + std::to_string(headerLength) +
                       " バイトの後から、記述子でつながっているようです。RECFM=V、FRAME=HEADER " +
                       std::to_string(headerLength) + " で読めます\n"});
    all.push_back({"F over little-endian descriptors", ruler, "", "x\"C8\"", little_endian_v(setup.records, false),
                   littleEndian + "RECFM=V、FRAME=RDW LE で読めます\n"});
    all.push_back({"V read as VB", ruler, "RECFM=VB", "x\"C8\"", input, kVariable});
    all.push_back({"F over descriptors", ruler, "", "x\"C8\"", input, kVariable});
    // The only V trial that needs other framing: the same records written in blocks while the
    // parameter file still says V.
    all.push_back({"VB read as V", ruler, "RECFM=V", "x\"C8\"", vb_input(setup), kBlocked});
    return all;
  }
  if (setup.recfm == "RECFM=VB") {
    std::string blocks;  // the blocks of little-endian words
    for (size_t i = 0; i < setup.records.size(); i += static_cast<size_t>(setup.blockRecords)) {
      size_t end = std::min(setup.records.size(), i + static_cast<size_t>(setup.blockRecords));
      std::string body = little_endian_v(
          {setup.records.begin() + static_cast<long>(i), setup.records.begin() + static_cast<long>(end)}, false);
      // The block descriptor is made by treating the body as a single record and keeping just its
      // first four bytes. Two records of 60 bytes make a body of 128, so the word counts 132.
      blocks += little_endian_v({body}, false).substr(0, 4) + body;
    }
    all.push_back({"", ruler, "RECFM=VB", "x\"C8\"", blocks, "", "FRAME=RDW LE"});
    all.push_back({"little-endian VB", ruler, "RECFM=VB", "x\"C8\"", blocks,
                   littleEndian + "RECFM=VB、FRAME=RDW LE で読めます\n"});
    all.push_back({"F over descriptors", ruler, "", "x\"C8\"", input, kBlocked});
    return all;
  }
  // At most 16 columns go from a last field of at least 24, so its letter and some blanks remain.
  // The input is unchanged, and the hint is expected even if its size happens to divide by the
  // wrong length.
  int trim = pick(random, 1, 16);
  all.push_back({"ruler trimmed", ruler.substr(0, ruler.size() - static_cast<size_t>(trim)), "", "x\"C8\"", input,
                 length_hint(setup.length(), setup.length() - trim)});
  int pad = pick(random, 1, 16);
  all.push_back({"ruler padded", ruler + std::string(static_cast<size_t>(pad), ' '), "", "x\"C8\"", input,
                 length_hint(setup.length(), setup.length() + pad)});
  // RECFM=L only where no record can hold a LF: else the ruler a line end longer.
  bool inside = std::any_of(setup.records.begin(), setup.records.end(),
                            [](const std::string& record) { return record.find('\n') != std::string::npos; });
  // A binary 10 is the byte 0A, the same as LF. Such fields therefore rule out RECFM=L even when
  // none of these records contains one.
  bool binary = std::any_of(setup.fields.begin(), setup.fields.end(), [](const Field& field) {
    return std::string("PBU").find(field.letter) != std::string::npos;
  });
  for (const char* end : {"\n", "\r\n"}) {
    std::string lined = fixture::lines(setup.records, end);
    bool crlf = end[0] == '\r';
    std::string name = crlf ? "CR LF" : "LF";
    std::string hint = "ヒント：入力は " + name + " で終わるテキスト行のようです。RECFM=L で読めます\n";
    if (inside || binary) {
      // The advised length includes the line end: records of 60 bytes with CR LF become 62, the
      // last two read as an S field. If a record really holds a LF, that reason is given rather
      // than the field types.
      std::string length = std::to_string(setup.length() + (crlf ? 2 : 1));
      hint = "ヒント：入力は " + name + " で終わる " + length + " バイトの固定長レコードのようです。" +
             (inside ? "レコードの中にも LF があるので" : "P、B、U の項目のバイトは LF のこともあるので") +
             " RECFM=L では読めません。項目定義（1 行目）を最後の " + (crlf ? "2" : "1") + " バイトが S 項目の " +
             length + " バイトにすると読めます\n";
    }
    all.push_back({name + " added", ruler, "", "x\"C8\"", lined, hint});
  }
  return all;
}

int setups_per_shard() {
  // The default of 12 makes 96 setups over the eight shards.
  const char* setting = std::getenv("HOSHIZU_HINT_SETUPS");
  return setting ? std::atoi(setting) : 12;
}

class HintProperty : public testing::TestWithParam<int> {};

}  // namespace

TEST_P(HintProperty, CorrectSetupsGiveNoHintAndEachMistakeItsHint) {
  std::map<std::string, std::pair<int, int>> tally;  // mistake: right, tried
  for (int n = 0; n < setups_per_shard(); ++n) {
    // Each setup has its own seed, so it can be repeated alone: shard 3 and n = 5 give 300014.
    // Seeds of different shards do not meet while n stays below 100003.
    Random random(static_cast<unsigned>(GetParam() * 100003 + n));
    RandomSetup setup = make_setup(random);
    for (const Trial& trial : trials(setup, random)) {
      std::string console = console_of(trial);
      // Names are shared between framings, so "F over descriptors" counts V and VB setups
      // together, and the trials without a mistake all count as "correct".
      auto& [right, tried] = tally[trial.mistake.empty() ? "correct" : trial.mistake];
      ++tried;
      // A correct setup must print no hint of any kind. For a mistake the exact line must appear,
      // but other hints may stand beside it.
      bool fine = trial.expected.empty() ? console.find("ヒント") == std::string::npos
                                         : console.find(trial.expected) != std::string::npos;
      right += fine;
      // A correct setup never hints; a mistake may rarely go unnamed.
      if (!fine && trial.mistake.empty())
        ADD_FAILURE() << "a hint for a correct setup:\n" << trial.ruler << "\n" << console;
    }
  }
  for (const auto& [mistake, counts] : tally) {
    auto [right, tried] = counts;
    std::cout << mistake << ": " << right << " of " << tried << "\n";
    // One miss per mistake is allowed, or one in twenty when more were tried: 12 tried need 11
    // right, 60 tried need 57. The count is kept for each shard on its own.
    EXPECT_GE(right, tried - std::max(1, tried / 20)) << mistake;
  }
}

// The upper bound is left out, so the shards are 0 to 7. The number serves only to choose the
// seeds.
INSTANTIATE_TEST_SUITE_P(Shards, HintProperty, testing::Range(0, 8));
