// Asks the converter's own field-definition parser whether a number field
// of a length with a decimals setting can stand in a ruler, so that a
// written parameter file never holds a field that the converter refuses.
#pragma once

#include <string>

// The decimals setting of a number field as a ruler writes it after the
// letter: "" for none, the digit of its decimals ("2"), or with a sign the
// places the point moves right of the last digit ("-3", pointRight) or
// decimals past the digits the field holds ("+6", pastDigits).
std::string decimals_setting(int decimals, int pointRight = 0, bool pastDigits = false);

// The ruler piece of one field: its letter, its decimals setting (never
// for S), blanks up to length.
std::string ruler_piece(char letter, long length, const std::string& setting);

// True when the converter accepts the one-field ruler ruler_piece gives,
// whose letter and setting fit the length.
bool ruler_accepts(char letter, long length, const std::string& setting);
