#include "definition/hex_string.h"

#include <cstring>

#include "platform/ascii.h"

namespace {

// A digit's value: letters count from 'A' as 10, everything else from '0'.
int digit_value(char c) {
  auto upper = static_cast<unsigned char>(to_upper_ascii(c));
  return upper >= 'A' ? upper - 0x37 : upper - 0x30;
}

}  // namespace

int decode_hex_string(char* text) {
  size_t length = std::strlen(text);
  if (length % 2 != 0) return -1;
  for (size_t i = 0; i < length / 2; ++i) {
    int value = digit_value(text[2 * i]) * 16 + digit_value(text[2 * i + 1]);
    text[i] = static_cast<char>(value & 0xFF);
  }
  text[length / 2] = '\0';
  return 0;
}
