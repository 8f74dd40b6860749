// The words of a copybook's code: COBOL words and picture strings, literals
// and the separator period, each with the source line it starts on.
#pragma once

#include <string>
#include <vector>

#include "cpy2par/copybook_source.h"

struct Token {
  enum Kind { Word, Literal, Period } kind = Word;
  std::string text;  // a word as written; a literal with its quotes
  int line = 0;
  int source = 0;  // the source file, as in CopybookFault
  int column = 0;  // where it starts on its line, from 1
};

// Splits code into tokens. Blanks separate; a period, comma or semicolon
// followed by a blank (or the end) is a separator, the period kept as a
// token; anywhere else these belong to the word ("9.99", "ZZ,ZZ9"). A
// literal runs between two equal quotes (a doubled quote stays inside), with
// a prefix such as X or N. False, with the fault, for a literal that does
// not end.
bool split_tokens(const CodeText& code, std::vector<Token>& tokens, CopybookFault& fault);

// The word in upper case (a to z only), for comparing with keywords.
std::string upper_word(const std::string& word);
