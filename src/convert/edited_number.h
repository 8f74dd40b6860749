// Number texts as reports and COBOL edited pictures print them: a sign
// before the digits or after them (-, +, CR and DB), digits grouped by
// commas in threes, a currency sign before the digits. The grammar of an
// N field's text and of an R field's EBCDIC text once it is in JIS8.
//
// A text (up to a NUL, without its leading and trailing blanks and tabs)
// is one number when it is
//   [sign] [currency] digits [exponent] [trailing sign]
// with at most one sign, leading or trailing; digits with at most one point,
// or 1 to 3 digits, groups of a comma and three digits, then an optional
// point and digits (no exponent after grouped digits); a trailing sign is
// -, +, CR or DB (CR and DB negative), right after the digits. A blank text
// is Blank; any other is Unreadable.
#pragma once

#include "convert/unreadable_number.h"

// What a number text is.
struct NumberTextForm {
  NumberReading reading = NumberReading::Number;
  // A trailing sign, grouping commas or a currency sign: read through its
  // plain form (plain_number_text), not as the text stands.
  bool edited = false;
  bool hasPoint = false;  // its digits hold a decimal point
};

// The form of the length bytes of a number text; a currency sign ($, or the
// yen sign \ of JIS8) is taken only when currency is set.
NumberTextForm number_text_form(const unsigned char* bytes, int length, bool currency);

// Writes the plain form of a text whose form is an edited Number: a minus
// sign when it is negative, the digits without commas, the point and the
// exponent, and a NUL, into plain (room for length + 2 bytes). Returns its
// length.
int plain_number_text(const unsigned char* bytes, int length, bool currency, char* plain);
