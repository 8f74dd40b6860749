// Runs a built executable the way a user's shell would, for end-to-end tests.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

struct ProcessResult {
  int status = -1;       // exit status, 0..255
  std::string output;    // standard output, as bytes
};

// In a forked child: changes to directory (empty: stays) and executes
// program with arguments; exits with 127 when either fails.
[[noreturn]] void exec_in(const std::string& directory, const std::string& program,
                          const std::vector<std::string>& arguments);

// The exit status a wait reported: 0..255, or 128 + the signal that ended
// the child.
int exit_status(int waitStatus);

// Runs program with arguments in directory (empty: the current one), feeding
// input to its standard input (which then ends).
ProcessResult run_process(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& input = "", const std::string& directory = "");

// An unnamed file holding bytes, open for reading and writing from its
// start: a child's standard input that never blocks it, or a file that
// takes what a child writes. The caller closes it.
int file_holding(const std::string& bytes);

// The same as the user and group given (the test must run as root).
ProcessResult run_process_as(uid_t user, gid_t group, const std::string& program,
                             const std::vector<std::string>& arguments, const std::string& input = "",
                             const std::string& directory = "");

// Runs the hoshizu executable of this build.
ProcessResult run_hoshizu(const std::vector<std::string>& arguments, const std::string& input = "",
                          const std::string& directory = "");
