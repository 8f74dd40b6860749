// A guessed layout written as a parameter file writes a layout: the
// field-definition line, the output-format line under it, and comment lines
// for what the ruler cannot say (bytes that never change, text in an IBM
// code page that wants its CODEPAGE keyword); and for the records of
// another kind the LINE1 and LINE2 rules a user writes, each after a comment
// line saying what was seen.
#pragma once

#include <string>
#include <vector>

#include "guess/file_guess.h"
#include "guess/layout_guess.h"
#include "guess/record_sample.h"

struct GuessedRuler {
  std::string fieldLine;           // a type letter where a field starts, blanks over the rest
  std::string formatLine;  // L under text, D under dates, "," under numbers of four digits or more; no trailing blanks
  std::vector<std::string> notes;  // comment lines, each beginning with ";", in the spelling asked for
  std::vector<std::string> ruleLines;  // comment, LINE1 or LINE2 lines, and a kind's own field and format lines
};

// The ruler of a layout guessed from sample. A layout over the ruler's
// limits (256 fields that give cells, 300 in all) keeps its first fields
// and gives the rest to one S field. utf8 spells the notes in UTF-8, else
// in CP932.
GuessedRuler write_guessed_ruler(GuessedLayout layout, const RecordSample& sample, bool utf8);

// The same for a whole file's guess, with the rules of its other kinds (a
// kind's own layout, its notes left out, after its rule).
GuessedRuler write_guessed_rulers(const FileGuess& guess, bool utf8);
