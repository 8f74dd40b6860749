// Runs a built executable with its standard output sent where a test says
// (a file, /dev/full) or captured, its standard error captured, and the
// resources it used: for tests of failed writes, pipes and memory.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <string>
#include <vector>

struct ChildOptions {
  std::string stdoutPath;        // the file standard output is opened on; empty: captured
  std::string input;             // standard input, which then ends
  std::string directory;         // where it runs; empty: here
  unsigned timeoutSeconds = 30;  // then SIGALRM ends it, so no test can hang (times kWaitFactor)
  int inputFd = -1;              // standard input read from here instead of input (kept open by the test)
  rlim_t fileSizeLimit = RLIM_INFINITY;  // a write past it fails as on a full disk (EFBIG)
  rlim_t addressSpaceLimit = RLIM_INFINITY;  // bytes; memory past it cannot be had (not under ASan)
};

struct ChildResult {
  int status = -1;         // exit status 0..255, or 128 + the signal that ended it
  std::string output;      // standard output, when captured
  std::string errors;      // standard error
  long maxResidentKb = 0;  // the child's peak resident memory
};

// A child that runs while the test acts on it (sends it a signal).
struct StartedChild {
  pid_t pid = -1;
  int in = -1, out = -1, err = -1;
  bool captured = false;
};

StartedChild start_child(const std::string& program, const std::vector<std::string>& arguments,
                         const ChildOptions& options = {});
// Waits for a started child to end and collects what it left.
ChildResult finish_child(StartedChild& child);

// Starts the child and waits for it.
ChildResult run_child(const std::string& program, const std::vector<std::string>& arguments,
                      const ChildOptions& options = {});
