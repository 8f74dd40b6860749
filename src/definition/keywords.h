// The keywords of the parameter file and the parser each one hands its value
// to. A keyword is matched at the very start of a line, over its own length,
// after upper-casing a to z; nothing is trimmed.
#pragma once

#include <string_view>

#include "definition/conversion_definition.h"

// What a keyword parser is given besides its value.
struct KeywordLine {
  const char* fileName;
  int fileLineNumber;
  ConversionDefinition& definition;
  ColumnWidths& columnWidths;
};

// The rule list whose newest rule the next line may give a layout of its own.
enum class RuleList { None, Line1, Line2 };

struct Keyword {
  std::string_view text;  // upper case, with its "="
  int (*parse)(const char* value, const KeywordLine& line);
  RuleList opensLayout;   // an accepted line lets the next line be the rule's layout
};

// The keyword that line begins with, or nullptr. TITLE is no keyword here.
const Keyword* find_keyword(const char* line);

// True when line begins with "TITLE" in any case, whatever follows.
bool is_title_line(const char* line);
