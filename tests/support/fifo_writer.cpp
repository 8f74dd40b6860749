/*
 * Writes bytes into a named pipe from a forked child, since opening it for writing blocks until a
 * reader comes.
 */
#include "support/fifo_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

FifoWriter::FifoWriter(const std::string& path, const std::string& bytes) : path_(path) {
  if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
  writer_ = fork();
  if (writer_ == 0) {
    int fd = open(path.c_str(), O_WRONLY);
    bool whole = fd >= 0 && write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    // _exit skips the exit handlers and unflushed stdio buffers copied from the test.
    _exit(whole ? 0 : 1);
  }
}

bool FifoWriter::finish() {
  if (writer_ > 0) {
    int release = open(path_.c_str(), O_RDONLY | O_NONBLOCK);  // a writer still waiting goes on
    int status = 0;
    waitpid(writer_, &status, 0);
    if (release >= 0) close(release);
    whole_ = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // A second call skips the wait and returns the stored result.
    writer_ = -1;
  }
  return whole_;
}
