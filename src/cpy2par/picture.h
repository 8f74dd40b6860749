// COBOL PICTURE character strings: their category, their character
// positions and, for numbers, their digits, sign and scaling.
#pragma once

#include <string>

struct Picture {
  enum Category { Alphanumeric, National, Numeric, NumericEdited } category = Alphanumeric;
  int positions = 0;       // characters shown: bytes of DISPLAY text, characters of N and G
  int integerDigits = 0;   // Numeric: 9s before V
  int fractionDigits = 0;  // Numeric: 9s after V
  int scaling = 0;         // Numeric: P positions, which take no storage
  // Numeric: where the P positions stand: before the 9s, the point left of
  // them (PPP999 is .000ddd), after them (999PPP is ddd000), or elsewhere,
  // where they mean no one number (9P9, PP9V9, 9V9P).
  enum ScalingPlace { NoScaling, ScalingBefore, ScalingAfter, ScalingElsewhere } scalingPlace = NoScaling;
  bool isSigned = false;   // Numeric: an S leads
  bool graphic = false;    // National: written with G, double-byte text whatever the usage
  // NumericEdited: its symbols one a position, repetitions written out and
  // CR and DB as two letters ("Z(3)9" is "ZZZ9"); empty when it has more
  // positions than a record can hold.
  std::string editSymbols;
};

// Reads a picture string such as "S9(7)V99", "X(12)", "XXX", "N(10)" or
// "ZZ,ZZ9.99-": repetition counts and repeated symbols both count. X and A
// (with B, 0, / insertions) are alphanumeric; N and G national; S, 9, V and
// P alone numeric; numeric pictures with Z * B 0 / , . + - CR DB $ or \ are
// numeric-edited. False, with the reason in error, for any other string.
bool parse_picture(const std::string& text, Picture& picture, std::string& error);
