// The console: Shift-JIS text (UTF-8 on a UTF-8 terminal) out on standard
// output, keys and words in from standard input.
//
// Questions read one key: on a terminal in raw mode with echo, otherwise one
// byte from standard input, echoed. The end of input counts as Esc, so that
// no question can hang a script.
#pragma once

#include <cstdio>
#include <string>

#include "platform/cp932.h"

namespace console {

inline constexpr int kEsc = 0x1B;

// Redirects console output, for tests; nullptr restores standard output.
void set_output(std::FILE* stream);
std::FILE* output();

// Writes bytes as they are.
void write(const char* bytes, size_t length);
// printf to the console without format checking; use SAY, which checks.
void print_unchecked(const char* format, ...);
void flush();
// Flushes, and tells whether every byte written so far reached the output.
bool finish();
// True once a write to the console has failed (its reader went away, its
// file is full): what the program prints is lost from then on.
bool lost();
// Says on standard error that the run stops because its console was lost.
void tell_lost();

// Reads one key with echo, without waiting for Enter; Esc at end of input.
int read_key();
// Reads one whitespace-delimited word and the one character that ends it.
// False when the input ends before a word starts.
bool read_word(std::string& word);
// Reads one answer: a word as read_word does, or an empty word when the
// line ends before a word starts (the LF of a CR LF that ended the last
// word does not count). False when the input ends first.
bool read_answer(std::string& word);
// The per-record keyboard poll of the run loop; costs nothing here.
void poll_keyboard();

// Reads input from this descriptor instead of standard input, for tests.
void set_input(int fd);

// Whether the program's own texts go out in UTF-8 rather than CP932; chosen
// once at start (console_encoding.h). Arguments the texts quote are not
// touched either way.
void set_utf8_texts(bool utf8);
bool utf8_texts();

}  // namespace console

// A console text given as a UTF-8 literal, in the console's form: the literal
// itself or its CP932 bytes made at compile time.
#define CONSOLE_TEXT(literal) SPELLED(::console::utf8_texts(), literal)

// Prints a console text given as a UTF-8 literal, in the console's form, with
// printf arguments. The format is checked against the arguments at compile time.
#define SAY(literal, ...)                                                         \
  ((void)sizeof(std::printf(literal __VA_OPT__(, ) __VA_ARGS__)),                 \
   ::console::print_unchecked(CONSOLE_TEXT(literal) __VA_OPT__(, ) __VA_ARGS__))
