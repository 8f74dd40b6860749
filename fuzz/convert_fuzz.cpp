// Field conversion on arbitrary bytes, for every type letter, length and
// decimals: the result stays inside the buffer the caller must give, is
// terminated where convert_field says, and a number's cell decided from its value
// is the cell decided from its text.
//
// Input: type selector, decimals selector, then the field's bytes (1..239;
// B and U take their last 8).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "convert/field_value.h"
#include "convert/national_text.h"
#include "convert/number_text.h"
#include "convert/unreadable_number.h"
#include "fuzz_support.h"
#include "platform/utf8.h"
#include "sheet/cell_decision.h"

namespace {

constexpr char kTypes[] = {'E', 'J', 'K', 'N', 'Z', 'P', 'S', 'B', 'U', 'W'};

char type_of(uint8_t selector) {
  if (selector < 240) return kTypes[selector % sizeof kTypes];
  return static_cast<char>(selector);  // now and then a letter convert_field does not know
}

uint8_t decimals_of(uint8_t selector) {
  uint8_t decimals = selector % 17;  // fields 0..9, header items 0..15
  return decimals == 16 ? kNoDecimals : decimals;
}

bool same_cell(const Cell& a, const Cell& b) {
  return a.kind == b.kind && a.format == b.format && std::memcmp(&a.value, &b.value, sizeof a.value) == 0;
}

// The number path: the cell from the value equals the cell from the text,
// under every setting and for a few format letters.
void check_number_path(double value, const char* text, uint8_t decimals) {
  for (char letter : {'V', 'F', '%', 'G'}) {
    for (int bits = 0; bits < 8; ++bits) {
      CellSettings settings{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
      char copy[kFieldBufferSize];
      std::strcpy(copy, text);
      Cell plain;
      Cell fast;
      bool plainDecided = decide_number_cell(copy, decimals, letter, settings, plain);
      if (decide_number_value(value, decimals, letter, settings, fast)) {
        fuzz::require(plainDecided && same_cell(plain, fast), "value path gives the text path's cell");
      }
    }
  }
}

// An exact-size heap copy, so that any byte written past what the contract
// allows is an overrun the sanitizer sees.
void check_text_type(char type, const uint8_t* bytes, int length, uint8_t decimals) {
  auto buffer = std::make_unique<char[]>(static_cast<size_t>(length) + 1);
  std::memcpy(buffer.get(), bytes, static_cast<size_t>(length));
  GaijiTable gaiji;
  int result = convert_field(type, buffer.get(), length, decimals, gaiji).length;
  fuzz::require(result == length, "text keeps its length");
  fuzz::require(buffer[length] == '\0', "text is terminated");
}

// UTF-16 text: its CP932 never outgrows the field but by an odd last
// byte's geta mark (length + 2 bytes suffice, an exact heap copy shows any
// byte past them), and its UTF-8 is well-formed.
void check_national_type(const uint8_t* bytes, int length) {
  auto buffer = std::make_unique<char[]>(static_cast<size_t>(length) + 2);
  std::memcpy(buffer.get(), bytes, static_cast<size_t>(length));
  std::string utf8;
  FieldText text = national_text(buffer.get(), length, &utf8);
  fuzz::require(text.length >= 0 && text.length <= length + length % 2, "W text fits its field");
  fuzz::require(buffer[text.length] == '\0', "W text is terminated");
  for (size_t at = 0; at < utf8.size();) fuzz::require(read_utf8(utf8, at) >= 0, "W text's UTF-8 is well-formed");
}

// A binary field of up to 6 bytes without decimals is an integer that a
// double holds exactly.
void check_binary_integer(char type, const uint8_t* bytes, int length, double value) {
  if (length > 6) return;
  int64_t integer = 0;
  for (int i = 0; i < length; ++i) integer = integer << 8 | bytes[i];
  if (type == 'B' && (bytes[0] & 0x80) != 0) integer -= int64_t{1} << (8 * length);
  fuzz::require(value == static_cast<double>(integer), "a short binary field is its integer");
}

void check_number_type(char type, const uint8_t* bytes, int length, uint8_t decimals) {
  auto buffer = std::make_unique<char[]>(kFieldBufferSize);
  std::memcpy(buffer.get(), bytes, static_cast<size_t>(length));
  auto raw = std::make_unique<char[]>(kFieldBufferSize);
  std::memcpy(raw.get(), bytes, static_cast<size_t>(length));
  GaijiTable gaiji;
  int result = convert_field(type, buffer.get(), length, decimals, gaiji).length;
  fuzz::require(result > 0 && size_t(result) <= kMaxFixedTextLength, "number text length");
  fuzz::require(std::strlen(buffer.get()) == size_t(result), "number text is terminated");
  if (is_unreadable_number(type, bytes, length)) {
    char hex[kMaxUnreadableText + 1];
    write_unreadable_text(bytes, length, hex);
    fuzz::require(result <= kMaxUnreadableText && std::strcmp(hex, buffer.get()) == 0, "no number: its bytes");
    return;
  }
  double value = number_value(type, raw.get(), length, decimals);
  fuzz::require(!std::isnan(value), "a field value is a number");
  char printed[kFieldBufferSize];
  write_fixed_text(value, printed, sizeof printed);
  fuzz::require(std::strcmp(printed, buffer.get()) == 0, "convert_field prints the field's value");
  check_number_path(value, buffer.get(), decimals);
  if (is_binary_type(type) && (decimals == 0 || decimals == kNoDecimals)) check_binary_integer(type, bytes, length, value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::silence_console();
  if (size < 3) return 0;
  char type = type_of(data[0]);
  uint8_t decimals = decimals_of(data[1]);
  int length = static_cast<int>(size - 2 > size_t(kMaxFieldLength) ? kMaxFieldLength : size - 2);
  const uint8_t* bytes = data + 2;
  if (type == 'W') {
    check_national_type(bytes, length);
  } else if (is_text_type(type)) {
    check_text_type(type, bytes, length, decimals);
  } else if (is_number_type(type)) {
    check_number_type(type, bytes, length, decimals);
  } else {
    char buffer[kFieldBufferSize];
    std::memcpy(buffer, bytes, static_cast<size_t>(length));
    GaijiTable gaiji;
    int result = convert_field(type, buffer, length, decimals, gaiji).length;
    fuzz::require(type == 'S' ? result == 0 : result == -1, "S gives nothing, unknown letters fail");
  }
  return 0;
}
