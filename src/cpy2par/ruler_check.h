// Asks the converter's own field-definition parser whether a number field
// of a length with a number of decimals can stand in a ruler, so that a
// written parameter file never holds a field that the converter refuses.
#pragma once

#include <string>

// The ruler piece of one field: its letter, its decimals digit when
// decimals > 0 (never for S), blanks up to length.
std::string ruler_piece(char letter, long length, int decimals);

// True when the converter accepts the one-field ruler ruler_piece gives.
bool ruler_accepts(char letter, long length, int decimals);
