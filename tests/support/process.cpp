/*
 * Runs a program in a forked child, with its standard input taken from a file and its standard
 * output collected through a pipe. The run functions all end in run_as, whose child may switch
 * user and then hands over to exec_in, while the parent reads the output to its end before it
 * waits. Standard error stays shared with the test. A failed user switch shows as status 126, a
 * failed directory change or start as 127.
 */
#include "support/process.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

int file_holding(const std::string& input) {
  std::FILE* file = std::tmpfile();
  if (!file) throw std::runtime_error("tmpfile failed");
  std::fwrite(input.data(), 1, input.size(), file);
  std::fflush(file);
  // The duplicate keeps the unnamed file alive once fclose has closed the stream's own descriptor.
  int fd = dup(fileno(file));
  std::fclose(file);
  // The write left the shared offset at the end; without the rewind a reader would find nothing.
  lseek(fd, 0, SEEK_SET);
  return fd;
}

void exec_in(const std::string& directory, const std::string& program, const std::vector<std::string>& arguments) {
  // The directory changes first, so a relative program path is resolved from there. _exit skips
  // the exit handlers and stdio buffers copied from the test process.
  if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(127);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

int exit_status(int waitStatus) {
  // A child ended by SIGKILL (9) gives 137.
  return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

namespace {

// A user to become in the child before the program starts; none when uid is -1.
struct Identity {
  uid_t user = static_cast<uid_t>(-1);
  gid_t group = static_cast<gid_t>(-1);
};

ProcessResult run_as(const Identity& identity, const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& input, const std::string& directory) {
  int inputFd = file_holding(input);
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  pid_t child = fork();
  if (child == 0) {
    dup2(inputFd, STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    // The order matters: once setuid has given up root, the two group calls would be refused.
    if (identity.user != static_cast<uid_t>(-1) &&
        (setgroups(0, nullptr) != 0 || setgid(identity.group) != 0 || setuid(identity.user) != 0))
      _exit(126);
    exec_in(directory, program, arguments);
  }
  // While the parent held this write end open, its read would never meet the end of the output.
  close(out[1]);
  close(inputFd);
  ProcessResult result;
  char chunk[4096];
  for (ssize_t got; (got = read(out[0], chunk, sizeof chunk)) > 0;) result.output.append(chunk, static_cast<size_t>(got));
  close(out[0]);
  int status = 0;
  // Waiting before the output is drained could deadlock with a child blocked on a full pipe.
  waitpid(child, &status, 0);
  result.status = exit_status(status);
  return result;
}

}  // namespace

ProcessResult run_process(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& input, const std::string& directory) {
  return run_as(Identity{}, program, arguments, input, directory);
}

ProcessResult run_process_as(uid_t user, gid_t group, const std::string& program,
                             const std::vector<std::string>& arguments, const std::string& input,
                             const std::string& directory) {
  return run_as(Identity{user, group}, program, arguments, input, directory);
}

ProcessResult run_hoshizu(const std::vector<std::string>& arguments, const std::string& input,
                          const std::string& directory) {
  return run_process(HOSHIZU_EXE, arguments, input, directory);
}
