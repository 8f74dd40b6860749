// Field reading on arbitrary bytes, for every type letter, length and
// decimals: a text stays inside the room and is terminated where its length
// says, and a number's reading is what its double's "%f" text reads as.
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

namespace {

constexpr char kTypes[] = {'E', 'J', 'K', 'N', 'Z', 'P', 'S', 'B', 'U', 'W'};

char type_of(uint8_t selector) {
  if (selector < 240) return kTypes[selector % sizeof kTypes];
  return static_cast<char>(selector);  // now and then a letter read_field does not know
}

uint8_t decimals_of(uint8_t selector) {
  uint8_t decimals = selector % 17;  // fields 0..9, header items 0..15
  return decimals == 16 ? kNoDecimals : decimals;
}

// An exact-size heap copy as the room's bytes, so that any byte read past
// the field is an overrun the sanitizer sees; the text is made in a room of
// its own size.
void check_text_type(char type, const uint8_t* bytes, int length, uint8_t decimals) {
  auto copy = std::make_unique<unsigned char[]>(static_cast<size_t>(length));
  std::memcpy(copy.get(), bytes, static_cast<size_t>(length));
  auto room = std::make_unique<char[]>(kFieldRoomSize);
  GaijiTable gaiji;
  FieldValue value;
  fuzz::require(read_field(type, copy.get(), length, decimals, TextTables{gaiji}, room.get(), value), "a text reads");
  fuzz::require(value.kind == ValueKind::Text && value.text == room.get(), "a text is made in the room");
  fuzz::require(value.length == length, "text keeps its length");
  fuzz::require(room[static_cast<size_t>(length)] == '\0', "text is terminated");
}

// UTF-16 text: its CP932 never outgrows the field but by an odd last
// byte's geta mark (length + 2 bytes suffice, an exact heap copy shows any
// byte past them), and its UTF-8 is well-formed, in the reader's room too.
void check_national_type(const uint8_t* bytes, int length) {
  auto buffer = std::make_unique<char[]>(static_cast<size_t>(length) + 2);
  std::memcpy(buffer.get(), bytes, static_cast<size_t>(length));
  std::string utf8;
  NationalReading text = national_text(buffer.get(), length, &utf8);
  fuzz::require(text.length >= 0 && text.length <= length + length % 2, "W text fits its field");
  fuzz::require(buffer[static_cast<size_t>(text.length)] == '\0', "W text is terminated");
  for (size_t at = 0; at < utf8.size();) fuzz::require(read_utf8(utf8, at) >= 0, "W text's UTF-8 is well-formed");
  auto room = std::make_unique<char[]>(kFieldRoomSize);
  GaijiTable gaiji;
  FieldValue value;
  fuzz::require(read_field('W', bytes, length, 0, TextTables{gaiji}, room.get(), value), "a W field reads");
  fuzz::require(value.unicode && utf8 == value.unicode && text.length == value.length, "the reader's W text");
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

// The double the general way of a number field's reader adds up.
double plain_value(char type, const uint8_t* bytes, int length, uint8_t decimals) {
  if (type == 'Z') return zoned_value(bytes, length, decimals);
  if (type == 'P') return packed_value(bytes, length, decimals);
  if (is_binary_type(type)) return binary_value(bytes, length, decimals, type == 'B');
  std::string text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
  return jis_number_value(text.c_str(), decimals);
}

// A number field's reading is its double's "%f" text as the number cell
// reads it, bit for bit, whichever way the reader took; bytes that are no
// number give their hexadecimal text.
void check_number_type(char type, const uint8_t* bytes, int length, uint8_t decimals) {
  auto room = std::make_unique<char[]>(kFieldRoomSize);
  GaijiTable gaiji;
  FieldValue value;
  fuzz::require(read_field(type, bytes, length, decimals, TextTables{gaiji}, room.get(), value), "a number reads");
  if (is_unreadable_number(type, bytes, length)) {
    char hex[kMaxUnreadableText + 1];
    write_unreadable_text(bytes, length, hex);
    fuzz::require(value.flaw == ValueFlaw::UnreadableNumber && std::strcmp(hex, value.text) == 0,
                  "no number: its bytes");
    return;
  }
  double plain = plain_value(type, bytes, length, decimals);
  fuzz::require(!std::isnan(plain), "a field value is a number");
  char printed[kFieldBufferSize];
  write_fixed_text(plain, printed, sizeof printed);
  if (value.kind == ValueKind::NumberText) {
    fuzz::require(std::strcmp(printed, value.text) == 0, "a number text is the value's");
  } else {
    NumberText read = read_cell_number(printed);
    fuzz::require(value.kind == ValueKind::Number && read.integer == value.number.integer &&
                      std::memcmp(&read.value, &value.number.value, sizeof read.value) == 0,
                  "a number is its text's reading");
  }
  if (is_binary_type(type) && (decimals == 0 || decimals == kNoDecimals))
    check_binary_integer(type, bytes, length, plain);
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
    char room[kFieldRoomSize];
    GaijiTable gaiji;
    FieldValue value;
    bool read = read_field(type, bytes, length, decimals, TextTables{gaiji}, room, value);
    fuzz::require(type == 'S' ? read && value.length == 0 : !read, "S gives nothing, unknown letters fail");
  }
  return 0;
}
