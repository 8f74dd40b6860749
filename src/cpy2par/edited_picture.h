// Numeric-edited pictures read back as the numbers they print: which
// pictures print a text that a number field of edited text reads whole,
// and the decimals an implied point gives them.
#pragma once

#include <string>

// What a numeric-edited picture prints, for a number field.
struct EditedReading {
  bool readable = false;  // every value prints as one number text
  int decimals = 0;       // digit positions after V, the point no text shows
  std::string why;        // when not readable: what the picture prints that no number text has
};

// Reads the symbols of a numeric-edited picture, one a position with CR
// and DB as two letters ("ZZ,ZZ9.99-", "$$$9V99", "---9"): a fixed or
// floating sign or currency sign before the digits (currency only when
// currency is set), Z and 9 digit positions with commas that group them in
// threes and one point or V, a sign or CR or DB after them. Check
// protection (*), insertion characters (B, 0, /), a blank that zero
// suppression leaves between a fixed sign and the digits (-ZZ9) and other
// orders are not readable.
EditedReading read_edited_picture(const std::string& symbols, bool currency);
