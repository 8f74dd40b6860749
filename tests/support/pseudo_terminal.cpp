/*
 * Holds a scripted conversation with a program on a pseudo-terminal. run_on_terminal alternates
 * between looking for the next prompt in the output gathered so far and calling read_some for
 * more, until the output ends or a wait expires. It then closes the terminal and collects the
 * child. The child sets its locale and starts through exec_in, so a failed start shows as status
 * 127.
 */
#include "support/pseudo_terminal.h"

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "support/process.h"
#include "support/sanitized_build.h"

namespace {

constexpr int kWaitMilliseconds = 10000 * static_cast<int>(kWaitFactor);  // for the child's next output

// A sane terminal: canonical input with echo, no output translation (LF
// stays LF).
termios plain_terminal() {
  termios settings;
  std::memset(&settings, 0, sizeof settings);
  settings.c_iflag = ICRNL;
  settings.c_cflag = CS8 | CREAD;
  settings.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK;
  // Control characters that a test's keys can contain: 3 interrupts, 4 ends the input, 0x7F erases
  // a character and 0x15 the line.
  settings.c_cc[VINTR] = 3;
  settings.c_cc[VEOF] = 4;
  settings.c_cc[VERASE] = 0x7F;
  settings.c_cc[VKILL] = 0x15;
  settings.c_cc[VMIN] = 1;
  cfsetispeed(&settings, B38400);
  cfsetospeed(&settings, B38400);
  return settings;
}

[[noreturn]] void exec_child(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& locale, const std::string& directory) {
  setenv("LANG", locale.c_str(), 1);
  setenv("LC_ALL", locale.c_str(), 1);
  unsetenv("LC_CTYPE");
  exec_in(directory, program, arguments);
}

// Reads what the child printed; false at its end or after the wait.
bool read_some(int master, std::string& output) {
  pollfd ready{master, POLLIN, 0};
  // A timeout (0) and an error (-1) both end the conversation.
  if (poll(&ready, 1, kWaitMilliseconds) <= 0) return false;
  char chunk[4096];
  ssize_t got = read(master, chunk, sizeof chunk);
  if (got <= 0) return false;  // EIO once the child has closed the terminal
  output.append(chunk, static_cast<size_t>(got));
  return true;
}

}  // namespace

TerminalRun run_on_terminal(const std::string& program, const std::vector<std::string>& arguments,
                            const std::string& locale, const std::string& directory,
                            const std::vector<TerminalAnswer>& answers) {
  termios settings = plain_terminal();
  int master = -1;
  // The terminal becomes the child's standard input, output and error, so the gathered output also
  // holds error text and echoed keys.
  pid_t child = forkpty(&master, nullptr, &settings, nullptr);
  if (child < 0) throw std::runtime_error("forkpty failed");
  if (child == 0) exec_child(program, arguments, locale, directory);
  TerminalRun run;
  size_t next = 0;
  // Moves past each matched prompt, so a repeated prompt needs a new occurrence: "OK?" found at 10
  // lets the search resume at 13.
  size_t searchFrom = 0;
  for (bool more = true; more;) {
    // One read may bring several prompts, so answers are typed until a prompt is not found.
    while (next < answers.size()) {
      size_t found = run.output.find(answers[next].prompt, searchFrom);
      if (found == std::string::npos) break;
      searchFrom = found + answers[next].prompt.size();
      if (write(master, answers[next].keys.data(), answers[next].keys.size()) < 0) break;
      ++next;
    }
    more = read_some(master, run.output);
  }
  run.promptsSeen = next == answers.size();
  close(master);
  int status = 0;
  // Ends an incomplete conversation by force, so that waitpid cannot hang on a child still
  // expecting keys.
  if (!run.promptsSeen) kill(child, SIGKILL);
  waitpid(child, &status, 0);
  run.status = exit_status(status);
  return run;
}
