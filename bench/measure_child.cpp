// Runs a command and reports its wall time and peak resident memory:
//   measure_child COMMAND [ARGUMENT...]
// prints "<seconds> <peak kilobytes> <exit status>" on standard error. A
// small process of its own, so that the peak is the command's and not that
// of a large parent it was forked from (a peak survives exec).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: measure_child COMMAND [ARGUMENT...]\n");
    return 2;
  }
  auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child < 0) return 2;
  if (child == 0) {
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return 2;
  std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::fprintf(stderr, "%.6f %ld %d\n", wall.count(), usage.ru_maxrss, exitStatus);
  return 0;
}
