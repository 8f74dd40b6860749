// What a keyword parser answered and printed, for the parser tests. They all
// call their parser for line 12 of "p.par".
#pragma once

#include <string>

#include "support/console_capture.h"

struct ParserOutcome {
  int result;
  std::string message;  // UTF-8
};

// Runs call (a callable returning the parser's result) and captures its output.
template <typename Call>
ParserOutcome outcome_of(Call call) {
  ConsoleCapture capture;
  int result = call();
  return {result, capture.text()};
}

// A message about line 12 of p.par; empty for no message.
inline std::string line12(const std::string& text) { return text.empty() ? "" : "p.par(   12):" + text; }
