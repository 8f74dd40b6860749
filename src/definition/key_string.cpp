/*
 * Cuts the quoted key out of a keyword value, decodes it if it is hexadecimal, and turns a failed
 * result into the message for the keyword's line.
 */
#include "definition/key_string.h"

#include "platform/console.h"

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
  // The first test keeps opening[-1] from reading before value when the quote is its first
  // character.
  bool hexadecimal = opening > value && (opening[-1] == 'x' || opening[-1] == 'X');
  if (hexadecimal) {
    if (decode_hex_string(text.data()) != 0) return KeyStringResult::BadHexDigits;
    // Two digits make one byte, so the limit applies to decoded bytes: x"C1C2" has length 4 here
    // and becomes 2.
    length /= 2;
  }
  if (length < 1 || length > static_cast<size_t>(kMaxKeyLength)) return KeyStringResult::BadLength;
  // Filled apart and copied only after every test has passed, so a failure leaves the caller's key
  // untouched.
  KeyString found;
  std::memcpy(found.key.data(), text.data(), length);
  found.keyLength = static_cast<int16_t>(length);
  found.quoted = !hexadecimal;
  key = found;
  rest = closing + 1;
  return KeyStringResult::Found;
}

int report_key_fault(const char* keyword, KeyStringResult result, const char* fileName, int fileLineNumber) {
  if (result == KeyStringResult::NoKeyString) {
    SAY("%s(%5d):%sのキー文字列が不正です  (\"文字列\")\n", fileName, fileLineNumber, keyword);
  } else if (result == KeyStringResult::BadHexDigits) {
    SAY("%s(%5d):%sのキー文字列に誤りがあります\n", fileName, fileLineNumber, keyword);
  } else {
    SAY("%s(%5d):%sのキーの長さに誤りがあります  (Max %d Byte)\n", fileName, fileLineNumber, keyword, kMaxKeyLength);
  }
  return -1;
}
