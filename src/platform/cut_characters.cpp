/*
 * Finds where Shift-JIS text is cut through a two-byte character and blanks the halves. A byte's
 * role depends on those before it, since lead values are also valid trail bytes, so each function
 * pairs bytes up in order.
 */
#include "platform/cut_characters.h"

#include "platform/cp932.h"

bool starts_inside_character(const unsigned char* text, long runStart, long offset) {
  // For 41 83 83, offset 2 counts one lead byte and is inside a character; offset 3 counts two,
  // which pair with each other, and is not.
  long leads = 0;
  for (long at = offset - 1; at >= runStart && cp932::is_lead_byte(text[at]); --at) ++leads;
  return leads % 2 == 1;
}

int blank_cut_halves(char* text, int length, bool startsInside) {
  int blanked = 0;
  int at = 0;
  if (startsInside && length > 0) {
    text[0] = ' ';
    blanked = at = 1;
  }
  while (at < length) {
    auto byte = static_cast<unsigned char>(text[at]);
    if (!cp932::is_lead_byte(byte)) {
      ++at;
    } else if (at + 1 < length && is_trail_byte(static_cast<unsigned char>(text[at + 1]))) {
      at += 2;
    } else {
      text[at++] = ' ';
      ++blanked;
    }
  }
  return blanked;
}

std::vector<size_t> cut_positions(std::string_view text, const std::vector<size_t>& boundaries) {
  std::vector<size_t> cuts;
  size_t next = 0;
  for (size_t at = 0; at < text.size() && next < boundaries.size();) {
    bool pair = cp932::is_lead_byte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() &&
                is_trail_byte(static_cast<unsigned char>(text[at + 1]));
    size_t end = at + (pair ? 2 : 1);
    while (next < boundaries.size() && boundaries[next] <= at) ++next;
    // With 41 83 41 and boundaries 1 and 2, only 2 is reported.
    if (pair && next < boundaries.size() && boundaries[next] == at + 1) cuts.push_back(at + 1);
    at = end;
  }
  return cuts;
}
