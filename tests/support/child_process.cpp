/*
 * Starts a program as a child process, with chosen standard streams and limits, and collects its
 * exit status, output and peak memory. The parent opens the descriptors before the fork, and the
 * child puts them in place of its own streams, sets the limits and then becomes the program. The
 * parent keeps them in StartedChild until finish_child has waited, read them back and closed them.
 * Each started child therefore needs one finish_child.
 */
#include "support/child_process.h"

#include "support/process.h"
#include "support/sanitized_build.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <stdexcept>

namespace {

std::string bytes_of(int fd) {
  std::string bytes;
  // The child shares the file offset, and its writes have moved it to the end; without the seek
  // nothing would be read.
  lseek(fd, 0, SEEK_SET);
  char chunk[4096];
  for (ssize_t got; (got = read(fd, chunk, sizeof chunk)) > 0;) bytes.append(chunk, static_cast<size_t>(got));
  return bytes;
}

[[noreturn]] void become(const std::string& program, const std::vector<std::string>& arguments,
                         const ChildOptions& options, int in, int out, int err) {
  // A descriptor given by the test wins over the input text, and 0 counts as given.
  dup2(options.inputFd >= 0 ? options.inputFd : in, STDIN_FILENO);
  dup2(out, STDOUT_FILENO);
  dup2(err, STDERR_FILENO);
  alarm(options.timeoutSeconds * kWaitFactor);  // survives exec
  if (options.fileSizeLimit != RLIM_INFINITY) {
    // By default this signal would end the program before it could see the failed write.
    signal(SIGXFSZ, SIG_IGN);  // an ignored signal stays ignored in the program
    rlimit limit{options.fileSizeLimit, options.fileSizeLimit};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  if (options.addressSpaceLimit != RLIM_INFINITY) {
    rlimit limit{options.addressSpaceLimit, options.addressSpaceLimit};
    setrlimit(RLIMIT_AS, &limit);
  }
  exec_in(options.directory, program, arguments);
}

}  // namespace

StartedChild start_child(const std::string& program, const std::vector<std::string>& arguments,
                         const ChildOptions& options) {
  StartedChild child;
  child.in = file_holding(options.input);
  child.err = file_holding("");
  child.captured = options.stdoutPath.empty();
  child.out = child.captured ? file_holding("") : open(options.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (child.out < 0) throw std::runtime_error("cannot open " + options.stdoutPath);
  child.pid = fork();
  if (child.pid == 0) become(program, arguments, options, child.in, child.out, child.err);
  return child;
}

ChildResult finish_child(StartedChild& child) {
  ChildResult result;
  int status = 0;
  rusage usage{};
  wait4(child.pid, &status, 0, &usage);
  result.status = exit_status(status);
  result.maxResidentKb = usage.ru_maxrss;
  // A file named by the test is open for writing only, so its content is left for the test to
  // read.
  if (child.captured) result.output = bytes_of(child.out);
  result.errors = bytes_of(child.err);
  close(child.in);
  close(child.out);
  close(child.err);
  // Back to -1, so that the closed descriptors can't be used again through this object.
  child = StartedChild{};
  return result;
}

ChildResult run_child(const std::string& program, const std::vector<std::string>& arguments,
                      const ChildOptions& options) {
  StartedChild child = start_child(program, arguments, options);
  return finish_child(child);
}
