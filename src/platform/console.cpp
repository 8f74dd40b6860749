#include "platform/console.h"

#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdarg>

namespace console {
namespace {

std::FILE* outputStream = nullptr;
int inputFd = STDIN_FILENO;
bool consoleLost = false;
bool utf8Texts = false;
bool lineEndHalfRead = false;  // the last word ended at the CR of a CR LF

// One byte from the input, -1 at its end.
int read_byte() {
  unsigned char byte;
  for (;;) {
    ssize_t got = ::read(inputFd, &byte, 1);
    if (got == 1) return byte;
    if (got < 0 && errno == EINTR) continue;
    return -1;
  }
}

// Reads a word on from its first byte up to the white space that ends it,
// noting a CR there (its LF belongs to the same line end).
void take_rest_of_word(int byte, std::string& word) {
  while (byte >= 0 && !std::isspace(byte)) {
    word += static_cast<char>(byte);
    byte = read_byte();
  }
  lineEndHalfRead = byte == '\r';
}

// Reads one key from a terminal: no line editing, the terminal echoes it.
int read_terminal_key() {
  termios saved;
  if (tcgetattr(inputFd, &saved) != 0) return read_byte();
  termios raw = saved;
  raw.c_lflag &= static_cast<tcflag_t>(~ICANON);
  raw.c_lflag |= ECHO;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(inputFd, TCSANOW, &raw);
  int key = read_byte();
  tcsetattr(inputFd, TCSANOW, &saved);
  return key;
}

}  // namespace

void set_output(std::FILE* stream) {
  outputStream = stream;
  consoleLost = false;
}
std::FILE* output() { return outputStream ? outputStream : stdout; }

void write(const char* bytes, size_t length) { std::fwrite(bytes, 1, length, output()); }

void print_unchecked(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(output(), format, args);
  va_end(args);
}

void flush() {
  if (std::fflush(output()) != 0 || std::ferror(output())) consoleLost = true;
}

bool lost() { return consoleLost; }

void tell_lost() {
  std::fputs(CONSOLE_TEXT("hoshizu: 標準出力に書き込めないため中止しました。既存のファイルは元のままです\n"), stderr);
}

bool finish() {
  flush();
  return !consoleLost;
}

void set_input(int fd) { inputFd = fd; }

void set_utf8_texts(bool utf8) { utf8Texts = utf8; }
bool utf8_texts() { return utf8Texts; }

int read_key() {
  flush();
  int key;
  if (isatty(inputFd)) {
    key = read_terminal_key();
  } else {
    key = read_byte();
    if (key >= 0) {
      char echo = static_cast<char>(key);
      write(&echo, 1);
    }
  }
  return key < 0 ? kEsc : key;
}

bool read_word(std::string& word) {
  flush();
  word.clear();
  int byte = read_byte();
  while (byte >= 0 && std::isspace(byte)) byte = read_byte();
  if (byte < 0) return false;
  take_rest_of_word(byte, word);
  return true;
}

bool read_answer(std::string& word) {
  flush();
  word.clear();
  int byte = read_byte();
  if (lineEndHalfRead && byte == '\n') byte = read_byte();  // the LF of the last word's CR LF
  lineEndHalfRead = false;
  while (byte == ' ' || byte == '\t' || byte == '\r') byte = read_byte();
  if (byte < 0) return false;
  if (byte == '\n') return true;
  take_rest_of_word(byte, word);
  return true;
}

void poll_keyboard() {}

}  // namespace console
