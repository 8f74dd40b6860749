// The key a record holds in its type field when a level-88 value of the
// field is true, in the records' bytes.
#pragma once

#include <string>

#include "cpy2par/data_entries.h"
#include "cpy2par/record_layout.h"

// The bytes of the field (letter E or Z, or K for ASCII text) when it holds
// value: a literal (X'..' as its bytes), a number, or SPACE, ZERO,
// LOW-VALUE, HIGH-VALUE or QUOTE; text padded with blanks, a number with
// leading zeros, each character in EBCDIC (ASCII when ascii is set). False,
// with why in note, for a value that no one key stands for: a range, a
// signed number, a value longer than the field, a field over 20 bytes or of
// another letter, or a character the table lacks.
bool condition_key(const LaidField& field, const ConditionValue& value, bool ascii, std::string& bytes,
                   std::string& note);

// "C4F1" for the bytes C4 F1.
std::string hexadecimal_text(const std::string& bytes);
