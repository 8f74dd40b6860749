// Numbers and words out of keyword values, read the way the parameter file's
// value patterns read them ("%d", "%s" and string-to-integer), but over the
// whole word, with no fixed-size buffer and no overflow on long digit runs.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <variant>

// Numbers are read into 64 bits and held at plus or minus this bound, far
// beyond any value a keyword accepts: an over-large number stays over-large
// for the range tests instead of wrapping round into a valid one.
inline constexpr int64_t kNumberBound = 1'000'000'000'000;

// Reads a value from left to right.
class ValueScanner {
 public:
  explicit ValueScanner(const char* text) : at_(text) {}

  // Like "%d": skips white space, then reads an optional sign and at least
  // one digit. False when no digit follows; the scan then goes no further.
  bool read_number(int64_t& value);
  // Like "%s": skips white space, then takes the characters up to the next
  // white space. False at the end of the text.
  bool read_word(std::string_view& word);
  // Where the next read starts.
  const char* position() const { return at_; }

 private:
  const char* at_;
};

// One item of a pattern: a number ("%d", "%u") or a word ("%s").
using ScanTarget = std::variant<int64_t*, std::string_view*>;

// Reads the items in order, as scanf reads its pattern: stops at the first
// item that cannot be read. Returns the number of items read.
int scan_values(ValueScanner& scanner, std::initializer_list<ScanTarget> targets);

// String-to-integer: skips blanks and tabs, reads an optional sign and the
// digits up to the first other character; 0 when there are none.
int64_t leading_number(std::string_view text);
