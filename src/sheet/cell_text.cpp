#include "sheet/cell_text.h"

#include <cstring>

#include "platform/cp932.h"

namespace {

bool is_trail_byte(unsigned char byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }

// Bytes of the character at text[at]: 2 for a complete two-byte character.
size_t character_length(const unsigned char* text, size_t at, size_t length) {
  if (cp932::is_lead_byte(text[at]) && at + 1 < length && is_trail_byte(text[at + 1])) return 2;
  return 1;
}

// The walk from the start that tells the bytes of two-byte characters:
// text[kept] becomes the NUL after the last character that is no blank.
size_t trim_by_characters(char* text) {
  auto* bytes = reinterpret_cast<unsigned char*>(text);
  size_t kept = 0;
  // A lead byte takes its trail byte with it (the NUL is no trail byte), so
  // a blank is always a whole character.
  for (size_t at = 0; bytes[at] != 0;) {
    bool pair = cp932::is_lead_byte(bytes[at]) && is_trail_byte(bytes[at + 1]);
    bool blank = pair ? bytes[at] == 0x81 && bytes[at + 1] == 0x40 : bytes[at] == 0x20;
    at += pair ? 2 : 1;
    if (!blank) kept = at;
  }
  text[kept] = '\0';
  return kept;
}

}  // namespace

// From the end, as long as that is sure: a 20 is never a trail byte, so
// every trailing 20 is a blank of its own, and a last byte that does not
// end 81 40 ends a character that is no blank. Only a text that ends in
// 81 40 needs the walk that tells which bytes pair up.
size_t trim_right(char* text) { return trim_right(text, std::strlen(text)); }

size_t trim_right(char* text, size_t length) {
  size_t kept = length;
  while (kept > 0 && text[kept - 1] == ' ') --kept;
  if (kept >= 2 && text[kept - 1] == '\x40' && text[kept - 2] == '\x81') return trim_by_characters(text);
  text[kept] = '\0';
  return kept;
}

size_t cut_at_character(const char* text, size_t length, size_t limit) {
  if (length <= limit) return length;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  size_t at = 0;
  while (at < limit) {
    size_t size = character_length(bytes, at, length);
    if (at + size > limit) break;
    at += size;
  }
  return at;
}

size_t remove_commas(char* text) {
  size_t out = 0;
  for (size_t in = 0; text[in] != '\0'; ++in)
    if (text[in] != ',') text[out++] = text[in];
  text[out] = '\0';
  return out;
}
