// What an interrupted run leaves behind: nothing of its own. The files a run
// has made and not yet put in place (new outputs, locks) are recorded here;
// SIGINT, SIGTERM, SIGHUP, SIGQUIT and every other signal from outside that
// would end the process remove every recorded file and end the program
// with status 255, leaving the files that existed before the run as they
// were. SIGPIPE is ignored: a console that goes away makes its writes fail
// (console::lost()), and the run decides; so is SIGXFSZ, so that a file-size
// limit is a failed write.
#pragma once

#include <signal.h>

#include <string>

namespace interrupt_cleanup {

// Installs the handlers; called once, before any output is made. An
// interrupt says so on the console, in the converter's words.
void install();
// The same for a tool of its own: the interrupt writes message (a text that
// lasts as long as the program) to the descriptor fd instead.
void install(const char* message, int fd);

// Records a file to remove on an interrupt. Returns its slot, or -1 when the
// name is too long or every slot is taken (the file is then not made).
[[nodiscard]] int add(const std::string& name);
// The same for the file at name in the directory open as directory, which
// stays open as long as the slot is used.
[[nodiscard]] int add(int directory, const std::string& name);
// The same for a directory of the run's own at name in the directory open
// as directory, removed when it is empty (an interrupt cannot look inside it).
[[nodiscard]] int add_directory(int directory, const std::string& name);
// Forgets the file of a slot (-1: nothing), before it is removed or renamed.
void remove(int slot);

// A recovery at the run's start changed existing files: an interrupt from
// now on repeats line (what the recovery did, in the console's form) before
// it says that the other existing files are as they were.
void note_recovery(const std::string& line);

// The run's outputs are in place: an interrupt from now on has nothing to
// remove and ends the program with status, which is what the run reached.
void mark_finished(int status);

// Holds the interrupts back while the outputs are put in place one after
// the other, so that they are put in place together or not at all; an
// interrupt that came meanwhile acts when the outermost hold ends.
class Hold {
 public:
  Hold();
  ~Hold();
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;

 private:
  sigset_t before_;  // the signals held back before this hold
};

}  // namespace interrupt_cleanup
