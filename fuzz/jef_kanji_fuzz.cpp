// JEF kanji with arbitrary gaiji tables: the gaiji file loader reads any
// bytes, and jef_to_sjis gives for every pair what a plain walk of the
// loaded entries in file order gives.
//
// Input: n (one byte), n bytes of gaiji file, then the J field's bytes.
#include <strings.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "convert/jef_kanji.h"
#include "definition/hex_string.h"
#include "fuzz_support.h"

namespace {

constexpr size_t kMaxField = 239;

// The pair's replacement by the rules as written: key "%X%X", the blank
// and low-values first, then the first entry with that key in any letter
// case (a zero byte of it a blank), then the arithmetic transform of two
// kanji bytes, else the geta mark 81 AC. Returns false for the geta mark.
bool reference_pair(const GaijiTable& table, uint8_t first, uint8_t second, uint8_t out[2]) {
  char key[8];
  std::snprintf(key, sizeof key, "%X%X", first, second);
  out[0] = 0x81;
  out[1] = 0xAC;
  if (std::strcmp(key, "4040") == 0 || std::strcmp(key, "00") == 0) {
    out[1] = 0x40;
    return true;
  }
  for (const GaijiEntry& entry : table.entries) {
    if (strcasecmp(entry.jefCode.data(), key) != 0) continue;
    char code[kGaijiCodeLength + 1];
    std::memcpy(code, entry.sjisCode.data(), sizeof code);
    decode_hex_string(code);
    // A zero byte of a short replacement ("B1", "0082") is a blank.
    out[0] = code[0] == '\0' ? ' ' : static_cast<uint8_t>(code[0]);
    out[1] = code[1] == '\0' ? ' ' : static_cast<uint8_t>(code[1]);
    return true;
  }
  if (first < 0xA1 || first > 0xFE || second < 0xA1 || second > 0xFE) return false;
  int j1 = first - 0x80;
  int j2 = second - 0x80;
  int s1 = ((j1 - 0x21) >> 1) + 0x81;
  if (s1 > 0x9F) s1 += 0x40;
  int s2 = j1 % 2 == 0 ? j2 + 0x7E : (j2 <= 0x5F ? j2 + 0x1F : j2 + 0x20);
  out[0] = static_cast<uint8_t>(s1);
  out[1] = static_cast<uint8_t>(s2);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::silence_console();
  if (size < 1) return 0;
  size_t gaijiSize = data[0] < size - 1 ? data[0] : size - 1;
  static const fuzz::ScratchFile file("gaiji.gai");
  if (!file.write(data + 1, gaijiSize)) return 0;
  GaijiTable table;
  static_cast<void>(load_gaiji(file.path(), table));  // a refused line leaves the entries before it
  const uint8_t* field = data + 1 + gaijiSize;
  size_t length = size - 1 - gaijiSize;
  if (length > kMaxField) length = kMaxField;
  auto buffer = std::make_unique<char[]>(length + 1);  // exactly what the contract asks
  std::memcpy(buffer.get(), field, length);
  int getaMarks = -1;
  int result = jef_to_sjis(buffer.get(), static_cast<int>(length), table, &getaMarks);
  fuzz::require(result == static_cast<int>(length), "the field keeps its length");
  fuzz::require(buffer[length] == '\0', "the field is terminated");
  int unmapped = 0;
  for (size_t i = 0; i + 1 < length; i += 2) {
    uint8_t expected[2];
    if (!reference_pair(table, field[i], field[i + 1], expected)) ++unmapped;
    fuzz::require(static_cast<uint8_t>(buffer[i]) == expected[0] && static_cast<uint8_t>(buffer[i + 1]) == expected[1],
                  "a pair becomes what the gaiji entries and the transform give");
  }
  fuzz::require(getaMarks == unmapped, "every geta mark for an unmapped code is counted");
  if (length % 2 == 1) fuzz::require(buffer[length - 1] == '\0', "a lone last byte becomes 00");
  return 0;
}
