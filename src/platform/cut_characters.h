// Shift-JIS text cut through a double-byte character: a field or a heading
// piece that starts on the second byte of a character, or ends on the first.
// The cut half is no character of its own; it becomes a blank, so that no
// broken byte pair reaches a worksheet, workbook or CSV file.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// True for a byte that may follow a lead byte (cp932::is_lead_byte) in a
// double-byte character: 40-7E and 80-FC.
constexpr bool is_trail_byte(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// True when text[offset] is the second byte of a character, where the bytes
// text[runStart..offset) are Shift-JIS text that begins with a character:
// the lead bytes right before offset are counted back, an odd count of them
// ends in a first half.
bool starts_inside_character(const unsigned char* text, long runStart, long offset);

// Makes blanks of the halves in the length bytes of text: its first byte
// when startsInside says it is the second half of a character, and every
// lead byte without a trail byte after it in the text (the last byte among
// them). Returns the number of bytes made blanks.
int blank_cut_halves(char* text, int length, bool startsInside);

// The byte positions of text at which a piece that begins there cuts a
// character: the byte before it is the first byte of a double-byte
// character. boundaries are candidate positions, ascending.
std::vector<size_t> cut_positions(std::string_view text, const std::vector<size_t>& boundaries);
