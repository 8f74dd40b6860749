// The output-format letter D: a number field (or HEAD item) whose digits
// are a date. How many digits a field holds chooses how they are read (8
// YYYYMMDD, 7 CYYMMDD, 6 YYMMDD; see sheet/date_serial.h), so a D field
// must be a number field of six digits or more, without decimals.
#pragma once

#include <cstdint>

#include "definition/conversion_definition.h"

inline constexpr char kDateLetter = 'D';

// The date form of a field of this type letter and length, by the digits
// it holds (a Z or N field its length, a P field twice its length less
// one): 6, 7 or 8 name the form; kFormByValue lets each value's own digits
// choose (binary fields of 3 bytes or more, and fields of more than eight
// digits); kNoDateForm for a field of fewer than six digits (a B or U field
// of 1 or 2 bytes among them) or a text field, which holds no date.
inline constexpr int kFormByValue = 0;
inline constexpr int kNoDateForm = -1;
int date_form(char typeLetter, int length);

// Checks every field of layout that has the format letter D. Returns 0, or
// -1 after one message naming fileName, fileLineNumber and the first field
// that cannot be a date by its position among the line's entries (S
// entries counted): a text field, decimals, fewer than six digits.
int check_date_fields(const FieldLayout& layout, const char* fileName, int fileLineNumber);

// The same for a HEAD1 or HEAD2 item (keyword) of length bytes.
int check_date_item(const HeaderItem& item, int length, const char* keyword, const char* fileName, int fileLineNumber);
