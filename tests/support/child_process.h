// Runs a built executable with its standard output sent where a test says
// (a file, /dev/full) or captured, its standard error captured, and the
// resources it used: for tests of failed writes, pipes and memory.
#pragma once

#include <string>
#include <vector>

struct ChildOptions {
  std::string stdoutPath;        // the file standard output is opened on; empty: captured
  std::string input;             // standard input, which then ends
  std::string directory;         // where it runs; empty: here
  unsigned timeoutSeconds = 30;  // then SIGALRM ends it, so no test can hang
};

struct ChildResult {
  int status = -1;         // exit status 0..255, or 128 + the signal that ended it
  std::string output;      // standard output, when captured
  std::string errors;      // standard error
  long maxResidentKb = 0;  // the child's peak resident memory
};

ChildResult run_child(const std::string& program, const std::vector<std::string>& arguments,
                      const ChildOptions& options = {});
