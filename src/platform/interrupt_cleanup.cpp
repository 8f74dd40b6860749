#include "platform/interrupt_cleanup.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>

#include "platform/console.h"

namespace interrupt_cleanup {
namespace {

// A few outputs, each with its lock: fixed storage that a signal handler may
// read while the program writes it (a slot is filled before it is marked).
constexpr int kSlots = 16;

struct Slot {
  char name[PATH_MAX];
  int directory;
  int removal;  // 0 for a file; AT_REMOVEDIR for an empty directory of the run's own
  volatile sig_atomic_t used;
};

Slot slots[kSlots];
volatile sig_atomic_t finishedStatus = -1;  // -1: the run is not finished
const char* toolMessage = nullptr;           // null: the converter's console text
char recoveryLine[PATH_MAX + 256];           // empty: no recovery changed a file
int messageFd = STDOUT_FILENO;

// Every signal that ends a process and may come from outside it. The faults
// of the program itself (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP,
// SIGSYS) keep their default: a crash dumps its core as it happened.
constexpr int kInterrupts[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGXCPU, SIGALRM,  SIGVTALRM,
                               SIGPROF, SIGUSR1, SIGUSR2, SIGIO,   SIGPWR,  SIGSTKFLT};

// Only async-signal-safe calls: unlinkat, write and _exit.
extern "C" void on_interrupt(int) {
  if (finishedStatus >= 0) ::_exit(finishedStatus);
  for (Slot& slot : slots) {
    if (slot.used) ::unlinkat(slot.directory, slot.name, slot.removal);
  }
  const char* message = toolMessage ? toolMessage : CONSOLE_TEXT("\n\n中断されました。既存のファイルは元のままです\n");
  if (!toolMessage && recoveryLine[0] != '\0') {
    ssize_t ignored = ::write(messageFd, "\n\n", 2);
    ignored = ::write(messageFd, recoveryLine, std::strlen(recoveryLine));
    static_cast<void>(ignored);
    message = CONSOLE_TEXT("中断されました。ほかの既存のファイルは元のままです\n");
  }
  ssize_t ignored = ::write(messageFd, message, std::strlen(message));
  static_cast<void>(ignored);
  ::_exit(255);
}

sigset_t interrupt_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kInterrupts) sigaddset(&set, signal);
  return set;
}

}  // namespace

void install() {
  struct sigaction action {};
  action.sa_handler = on_interrupt;
  action.sa_mask = interrupt_set();  // one handler at a time
  for (int signal : kInterrupts) {
    // Beyond the three a console sends, a signal that has a handler or is
    // ignored already (a test harness's watchdog alarm) is left as it is.
    struct sigaction before {};
    bool console = signal == SIGINT || signal == SIGTERM || signal == SIGHUP;
    if (console || (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_DFL))
      ::sigaction(signal, &action, nullptr);
  }
  std::signal(SIGPIPE, SIG_IGN);
  // A file-size limit (ulimit -f) makes the write that passes it fail with
  // EFBIG, which the run reports as the write failure it is.
  std::signal(SIGXFSZ, SIG_IGN);
}

void install(const char* message, int fd) {
  toolMessage = message;
  messageFd = fd;
  install();
}

namespace {

int add_slot(int directory, const std::string& name, int removal) {
  if (name.size() >= PATH_MAX) return -1;
  for (int index = 0; index < kSlots; ++index) {
    Slot& slot = slots[index];
    if (slot.used) continue;
    std::memcpy(slot.name, name.c_str(), name.size() + 1);
    slot.directory = directory;
    slot.removal = removal;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    slot.used = 1;
    return index;
  }
  return -1;
}

}  // namespace

int add(const std::string& name) { return add_slot(AT_FDCWD, name, 0); }

int add(int directory, const std::string& name) { return add_slot(directory, name, 0); }

int add_directory(int directory, const std::string& name) { return add_slot(directory, name, AT_REMOVEDIR); }

void remove(int slot) {
  if (slot >= 0 && slot < kSlots) slots[slot].used = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

void note_recovery(const std::string& line) {
  Hold hold;  // not half written when an interrupt reads it
  size_t length = std::min(line.size(), sizeof recoveryLine - 1);
  std::memcpy(recoveryLine, line.data(), length);
  recoveryLine[length] = '\0';
}

void mark_finished(int status) { finishedStatus = status; }

Hold::Hold() {
  sigset_t set = interrupt_set();
  ::sigprocmask(SIG_BLOCK, &set, &before_);
}

Hold::~Hold() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }

}  // namespace interrupt_cleanup
