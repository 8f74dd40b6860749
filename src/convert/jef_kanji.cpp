#include "convert/jef_kanji.h"

namespace {

constexpr uint8_t kJefBlank = 0x40;

bool is_kanji_byte(uint8_t jef) { return jef >= 0xA1 && jef <= 0xFE; }

// The standard JIS X 0208 row/cell to Shift-JIS transform; j1, j2 in 21..7E.
void jis_to_sjis(uint8_t j1, uint8_t j2, uint8_t out[2]) {
  int s1 = ((j1 - 0x21) >> 1) + 0x81;
  if (s1 > 0x9F) s1 += 0x40;
  int s2;
  if (j1 % 2 == 0) {
    s2 = j2 + 0x7E;
  } else {
    s2 = j2 <= 0x5F ? j2 + 0x1F : j2 + 0x20;
  }
  out[0] = static_cast<uint8_t>(s1);
  out[1] = static_cast<uint8_t>(s2);
}

// replacements: the gaiji table, or nullptr when it has no entry.
void convert_pair(char* pair, const GaijiTable* replacements) {
  uint8_t out[2] = {0, 0};
  auto first = static_cast<uint8_t>(pair[0]);
  auto second = static_cast<uint8_t>(pair[1]);
  if (first == kJefBlank && second == kJefBlank) {
    out[0] = 0x81;  // the ideographic space; no gaiji line can replace it
    out[1] = 0x40;
  } else if (const GaijiCode* code = replacements ? find_gaiji(*replacements, first, second) : nullptr) {
    out[0] = code->first;
    out[1] = code->second;
  } else if (is_kanji_byte(first) && is_kanji_byte(second)) {
    jis_to_sjis(static_cast<uint8_t>(first - 0x80), static_cast<uint8_t>(second - 0x80), out);
  }
  pair[0] = static_cast<char>(out[0]);
  pair[1] = static_cast<char>(out[1]);
}

}  // namespace

int jef_to_sjis(char* buffer, int length, const GaijiTable& gaiji) {
  if (length < 0) length = 0;
  int pairBytes = length - length % 2;
  // Stores into the text may alias anything: the table's emptiness is
  // asked once, not at every pair.
  const GaijiTable* replacements = gaiji.byPair.empty() ? nullptr : &gaiji;
  for (int i = 0; i < pairBytes; i += 2) convert_pair(buffer + i, replacements);
  if (pairBytes < length) buffer[pairBytes] = '\0';  // never paired with bytes beyond the field
  buffer[length] = '\0';
  return length;
}
