// Runs a built executable on a pseudo-terminal, as a user at a terminal
// would: the terminal's own line discipline (echo, canonical input), with
// output bytes passed through untranslated so that tests can compare them.
#pragma once

#include <string>
#include <vector>

struct TerminalAnswer {
  std::string prompt;  // the bytes that must have appeared before the keys are typed
  std::string keys;
};

struct TerminalRun {
  int status = -1;
  std::string output;
  bool promptsSeen = true;  // every prompt appeared before its keys were typed
};

// Runs program with arguments in directory, with LANG and LC_ALL set to
// locale; types each answer's keys once its prompt has been printed.
TerminalRun run_on_terminal(const std::string& program, const std::vector<std::string>& arguments,
                            const std::string& locale, const std::string& directory,
                            const std::vector<TerminalAnswer>& answers = {});
