#include "definition/key_string.h"

#include <cstring>
#include <string>

#include "definition/hex_string.h"

KeyStringResult parse_key_string(const char* value, KeyString& key, const char*& rest) {
  const char* opening = std::strchr(value, '"');
  const char* closing = std::strrchr(value, '"');
  if (opening == nullptr || opening == closing) return KeyStringResult::NoKeyString;
  // The text between the quotes may be long; only the length test decides.
  std::string text(opening + 1, closing);
  size_t length = text.size();
  bool hexadecimal = opening > value && (opening[-1] == 'x' || opening[-1] == 'X');
  if (hexadecimal) {
    if (decode_hex_string(text.data()) != 0) return KeyStringResult::BadHexDigits;
    length /= 2;
  }
  if (length < 1 || length > static_cast<size_t>(kMaxKeyLength)) return KeyStringResult::BadLength;
  KeyString found;
  std::memcpy(found.key.data(), text.data(), length);
  found.keyLength = static_cast<int16_t>(length);
  key = found;
  rest = closing + 1;
  return KeyStringResult::Found;
}
