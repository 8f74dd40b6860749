/*
 * Walks the text once, turning two digits at a time into one byte and throwing
 * std::invalid_argument on malformed input.
 */
#include "support/hex_bytes.h"

#include <stdexcept>

namespace {
int digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw std::invalid_argument("not a hexadecimal digit");
}
}  // namespace

std::string hex_bytes(std::string_view hex) {
  std::string bytes;
  for (size_t at = 0; at < hex.size();) {
    if (hex[at] == ' ') {
      ++at;
      continue;
    }
    if (at + 1 >= hex.size()) throw std::invalid_argument("odd number of hexadecimal digits");
    // A blank inside a pair throws too; "0a" gives 0 * 16 + 10 = 10.
    bytes += static_cast<char>(digit(hex[at]) * 16 + digit(hex[at + 1]));
    at += 2;
  }
  return bytes;
}
