/*
 * Checks how replacement codes get into a GaijiTable and how they are found again. One test fills
 * a table through add_gaiji_entry and compares find_gaiji for every byte pair with a linear search
 * over the entries, so the quick lookup is held to the text rule. The others write small
 * definition files to a temporary directory, run load_gaiji on them and check its result, the
 * console text and, in one case, what jef_to_sjis then makes of a field.
 */
#include "convert/gaiji_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "convert/jef_kanji.h"
#include "definition/hex_string.h"
#include "support/console_capture.h"
#include "support/temp_dir.h"

namespace {

// The replacement the definition gives a pair, found the slow way: the first
// entry whose code equals the pair's "%X%X" key, letter case aside.
const GaijiEntry* first_entry_for_key(const GaijiTable& table, int first, int second) {
  // "%X" pads nothing, so 0xA4 0x05 gives "A45", never "A405", and different pairs can share a
  // key: 0x01 0x10 and 0x11 0x00 both give "110".
  char key[8];
  std::snprintf(key, sizeof key, "%X%X", first, second);
  for (const GaijiEntry& entry : table.entries) {
    if (strcasecmp(entry.jefCode.data(), key) == 0) return &entry;
  }
  return nullptr;
}

// The number comes as text already padded to five columns, as the expected message prints it.
std::string error_line(const std::string& path, const char* number) {
  return path + "(" + number + "):外字コードの定義ファイルが不正です\n";
}

}  // namespace

TEST(GaijiTable, LookupAgreesWithTheKeyTextForEveryPair) {
  GaijiTable table;
  // Codes with a leading zero in a byte's digits come first: no pair may take them.
  for (const char* code : {"A405", "0A45", "1000", "010", "A45", "a4b0", "A4B0", "1", "10", "100", "110", "00",
                           "FF", "FfFf", "4040", "e0", "E0"}) {
    // The replacement is the code's length followed by 1, so "A45" gets "31" and "A4B0" gets "41":
    // a hit on a key of another length shows up in the bytes.
    ASSERT_TRUE(add_gaiji_entry(table, code, std::to_string(std::strlen(code)) + "1")) << code;
  }
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      const GaijiEntry* entry = first_entry_for_key(table, first, second);
      const GaijiCode* code = find_gaiji(table, static_cast<uint8_t>(first), static_cast<uint8_t>(second));
      ASSERT_EQ(code != nullptr, entry != nullptr) << std::hex << first << ' ' << second;
      if (!entry) continue;
      // Decoding overwrites its buffer, so it works on a copy and the entry stays as text.
      std::array<char, 5> bytes = entry->sjisCode;
      ASSERT_EQ(decode_hex_string(bytes.data()), 0);
      EXPECT_EQ(code->first, static_cast<uint8_t>(bytes[0]));
      EXPECT_EQ(code->second, static_cast<uint8_t>(bytes[1]));
    }
  }
}

TEST(GaijiTable, RefusesCodesThatCannotBeUsed) {
  struct Case {
    const char* jefCode;
    const char* sjisCode;
    bool valid;
  };
  // "A4BO" ends in the letter O, not a zero.
  for (Case c : {Case{"A4B0", "8140", true}, {"a", "81", true}, {"A4B0C", "8140", false}, {"A4B0", "81401", false},
                 {"A4B0", "814", false}, {"A4B0", "8", false}, {"A4BO", "8140", false}, {"A4B0", "81G0", false},
                 {"", "8140", false}, {"A4B0", "", false}}) {
    GaijiTable table;
    EXPECT_EQ(add_gaiji_entry(table, c.jefCode, c.sjisCode), c.valid) << c.jefCode << ' ' << c.sjisCode;
    EXPECT_EQ(table.entries.size(), c.valid ? 1u : 0u);
  }
}

TEST(LoadGaiji, MissingFileIsNoError) {
  TempDir dir;
  GaijiTable table;
  ConsoleCapture capture;
  EXPECT_EQ(load_gaiji(dir.file("HOSHIZU.GAI"), table), 0);
  EXPECT_TRUE(table.entries.empty());
  EXPECT_TRUE(table.byPair.empty());
  EXPECT_EQ(capture.text(), "");
}

TEST(LoadGaiji, FileLinesDecideTheReplacements) {
  TempDir dir;
  GaijiTable table;
  std::string path = dir.write("HOSHIZU.GAI", "a4b0 F040\nA4B0\tF041 ignored\r\nA45   F042\nA4A2 82");
  ASSERT_EQ(load_gaiji(path, table), 0);
  // The second A4B0 line is stored too; it merely loses the lookup to the first.
  EXPECT_EQ(table.entries.size(), 4u);
  // The last pair, A4A3, has no entry and must come out by the ordinary conversion, as 82A1.
  std::string field = "\xA4\xB0\xA4\x05\xA4\xA2\xA4\xA3";
  field.push_back('\0');
  jef_to_sjis(field.data(), 8, table);
  // lower-case key, first line wins, three-digit key, two-digit replacement
  // (its pair filled with a blank, so the text goes on)
  EXPECT_EQ(field, std::string("\xF0\x40\xF0\x42\x82 \x82\xA1\0", 9));
}

TEST(LoadGaiji, LinesAndTheirNumbers) {
  struct Case {
    const char* what;
    std::string content;
    const char* badLine;  // nullptr: the file loads
  };
  const Case cases[] = {
      {"empty file", "", nullptr},
      {"Ctrl-Z ends the file", "A4B0 8140\n\x1A\nrest", nullptr},
      {"empty line after the last", "A4B0 8140\n\n", "    2"},
      {"blank line between", "A4B0 8140\n \t \nA4A2 8141\n", "    2"},
      {"one token", "A4B0 8140\r\nA4A2 8141\nA4A3\n", "    3"},
      {"code of five digits", "A4B0C 8140\n", "    1"},
      {"replacement of three digits", "A4B0 814\n", "    1"},
      {"no hexadecimal digit", "A4B0 81G0\n", "    1"},
      {"line of 511 bytes and more comes in pieces", "A4B0 8140" + std::string(600, ' ') + "\n", "    2"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::string path = dir.write("HOSHIZU.GAI", c.content);
    GaijiTable table;
    ConsoleCapture capture;
    EXPECT_EQ(load_gaiji(path, table), c.badLine ? -1 : 0) << c.what;
    EXPECT_EQ(capture.text(), c.badLine ? error_line(path, c.badLine) : "") << c.what;
  }
}
