// Collects what the code under test prints on the console.
#pragma once

#include <cstdio>
#include <string>

class ConsoleCapture {
 public:
  ConsoleCapture();
  ~ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  // The CP932 bytes printed so far.
  std::string bytes();
  // The same, decoded to UTF-8 for readable comparisons.
  std::string text();

 private:
  std::FILE* stream_ = nullptr;
};
