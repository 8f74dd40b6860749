// UTF-16 big-endian text, as COBOL's USAGE NATIONAL holds it on IBM hosts
// (field type W): Shift-JIS (CP932) for the worksheet, and the exact
// Unicode text for the formats that hold Unicode (XLSX, CSV).
#pragma once

#include <string>

#include "convert/field_value.h"

// A converted text: its length, and UnmappedKanji when a character became
// the geta mark.
struct NationalReading {
  int length = 0;
  ValueFlaw flaw = ValueFlaw::None;
};

// Converts the length bytes at the start of buffer (UTF-16BE, surrogate
// pairs included) into CP932 in place and terminates it with a NUL; the
// text never grows. A character CP932 lacks, a lone surrogate and an odd
// last byte become the geta mark (flaw UnmappedKanji); U+0000 a blank.
// When utf8 is given, it receives the same characters in UTF-8: each one
// exactly, a lone surrogate or an odd last byte as U+FFFD, U+0000 as a blank.
NationalReading national_text(char* buffer, int length, std::string* utf8 = nullptr);
