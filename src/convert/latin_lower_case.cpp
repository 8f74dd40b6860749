#include "convert/latin_lower_case.h"

namespace {

constexpr long kLeastWords = 12;     // words of lower case at least
constexpr long kLeastRecords = 6;    // in as many records at least
constexpr long kKatakanaShare = 20;  // at most one byte in this many of katakana of its own

bool is_capital(unsigned char byte) {
  return (byte >= 0xC1 && byte <= 0xC9) || (byte >= 0xD1 && byte <= 0xD9) || (byte >= 0xE2 && byte <= 0xE9);
}

// a-i, j-r, s-z in the Latin code pages.
bool is_lower(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x89) || (byte >= 0x91 && byte <= 0x99) || (byte >= 0xA2 && byte <= 0xA9);
}

// Katakana positions of the default table where Latin text has a sign
// rarely written, or none: the long vowel, the voiced marks, small kana.
bool is_katakana_only(unsigned char byte) {
  return byte == 0x58 || byte == 0x8A || (byte >= 0x8C && byte <= 0x90) || byte == 0x9A ||
         (byte >= 0x9D && byte <= 0x9F) || byte == 0xAA || (byte >= 0xAC && byte <= 0xAF) ||
         (byte >= 0xBA && byte <= 0xBF);
}

// Where a word may end: the field's end, a blank or a sign of punctuation.
bool ends_word(const unsigned char* bytes, size_t at, size_t length) {
  if (at == length) return true;
  unsigned char byte = bytes[at];
  return byte == 0x40 || byte == 0x4B || byte == 0x6B || byte == 0x60 || byte == 0x61 || byte == 0x7D;
}

// The length of a word of a capital and two or more lower-case letters at
// at, when one starts there; else 0.
size_t lower_word(const unsigned char* bytes, size_t at, size_t length) {
  if (!is_capital(bytes[at])) return 0;
  size_t end = at + 1;
  while (end < length && is_lower(bytes[end])) ++end;
  return end - at >= 3 && ends_word(bytes, end, length) ? end - at : 0;
}

}  // namespace

void LowerCaseWords::add_field(const unsigned char* bytes, size_t length, long recordNumber, int column) {
  bool startsWord = true;
  for (size_t i = 0; i < length; ++i) {
    lowerBytes_ += is_lower(bytes[i]);
    katakanaBytes_ += is_katakana_only(bytes[i]);
    size_t word = startsWord ? lower_word(bytes, i, length) : 0;
    startsWord = ends_word(bytes, i, length);
    if (word == 0) continue;
    ++words_;
    if (recordNumber != lastRecord_) ++records_;
    if (firstRecord_ == 0) {
      firstRecord_ = recordNumber;
      firstColumn_ = column;
    }
    lastRecord_ = recordNumber;
  }
}

bool LowerCaseWords::looks_latin() const {
  return words_ >= kLeastWords && records_ >= kLeastRecords && katakanaBytes_ * kKatakanaShare <= lowerBytes_;
}
