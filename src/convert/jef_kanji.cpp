#include "convert/jef_kanji.h"

namespace {

constexpr uint8_t kJefBlank = 0x40;
constexpr uint8_t kLowValue = 0x00;  // 00 00, the usual padding of an unused field

bool is_kanji_byte(uint8_t jef) { return jef >= 0xA1 && jef <= 0xFE; }

// The standard JIS X 0208 row/cell to Shift-JIS transform; j1, j2 in 21..7E.
constexpr void jis_to_sjis(uint8_t j1, uint8_t j2, uint8_t out[2]) {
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

void put_pair(char* pair, uint8_t first, uint8_t second) {
  pair[0] = static_cast<char>(first);
  pair[1] = static_cast<char>(second);
}

// A gaiji replacement of one byte ("82", or "0082") leaves a zero byte in the
// pair; like a zero byte of any text it is a blank, so the text goes on.
uint8_t blank_for_zero(uint8_t byte) { return byte == 0 ? ' ' : byte; }

// Converts one pair in place; false when no mapping has it and it became
// the geta mark.
bool convert_pair(char* pair, const GaijiTable& gaiji) {
  auto first = static_cast<uint8_t>(pair[0]);
  auto second = static_cast<uint8_t>(pair[1]);
  if (first == second && (first == kJefBlank || first == kLowValue)) {
    put_pair(pair, 0x81, 0x40);  // the ideographic space; no gaiji line can replace it
  } else if (const GaijiCode* code = find_gaiji(gaiji, first, second)) {
    put_pair(pair, blank_for_zero(code->first), blank_for_zero(code->second));
  } else if (is_kanji_byte(first) && is_kanji_byte(second)) {
    uint8_t out[2];
    jis_to_sjis(static_cast<uint8_t>(first - 0x80), static_cast<uint8_t>(second - 0x80), out);
    put_pair(pair, out[0], out[1]);
  } else {
    put_pair(pair, kGetaMark[0], kGetaMark[1]);
    return false;
  }
  return true;
}

// The Shift-JIS bytes of the kanji pairs, jis_to_sjis worked out ahead for
// every byte: the first byte's for a first byte, the second's for a second
// byte and the first byte's parity (which row half it starts); 0 for a
// byte outside A1..FE.
struct KanjiBytes {
  uint8_t first[256] = {};
  uint8_t second[2][256] = {};
};

constexpr KanjiBytes make_kanji_bytes() {
  KanjiBytes bytes;
  for (int first = 0xA1; first <= 0xFE; ++first) {
    for (int second = 0xA1; second <= 0xFE; ++second) {
      uint8_t out[2] = {};
      jis_to_sjis(static_cast<uint8_t>(first - 0x80), static_cast<uint8_t>(second - 0x80), out);
      bytes.first[first] = out[0];
      bytes.second[first % 2][second] = out[1];
    }
  }
  return bytes;
}

constexpr KanjiBytes kKanjiBytes = make_kanji_bytes();

// Converts the pairs of pairBytes bytes in place as convert_pair does, a
// kanji pair by the table when there is no gaiji table to look in; the
// number of geta marks written.
int convert_pairs(char* buffer, int pairBytes, const GaijiTable& gaiji) {
  int marks = 0;
  if (!gaiji.byPair.empty()) {
    for (int i = 0; i < pairBytes; i += 2) marks += convert_pair(buffer + i, gaiji) ? 0 : 1;
    return marks;
  }
  for (int i = 0; i < pairBytes; i += 2) {
    auto first = static_cast<uint8_t>(buffer[i]);
    auto second = static_cast<uint8_t>(buffer[i + 1]);
    uint8_t sjisFirst = kKanjiBytes.first[first];
    uint8_t sjisSecond = kKanjiBytes.second[first % 2][second];
    if (sjisFirst != 0 && sjisSecond != 0)
      put_pair(buffer + i, sjisFirst, sjisSecond);
    else
      marks += convert_pair(buffer + i, gaiji) ? 0 : 1;
  }
  return marks;
}

}  // namespace

int jef_to_sjis(char* buffer, int length, const GaijiTable& gaiji, int* getaMarks) {
  if (length < 0) length = 0;
  int pairBytes = length - length % 2;
  int marks = convert_pairs(buffer, pairBytes, gaiji);
  if (getaMarks) *getaMarks = marks;
  if (pairBytes < length) buffer[pairBytes] = '\0';  // never paired with bytes beyond the field
  buffer[length] = '\0';
  return length;
}
