// Field reading on arbitrary bytes, for every type letter, length and
// decimals: a text stays inside the room and is terminated where its length
// says, and a number's reading is what its double's "%f" text reads as; an
// N text's number is the one a model of the number rules finds in it.
//
// Input: type selector, decimals selector, then the field's bytes (1..239;
// B and U take their last 8).
#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "convert/ebcdic_table.h"
#include "convert/field_value.h"
#include "convert/national_text.h"
#include "convert/number_text.h"
#include "convert/unreadable_number.h"
#include "fuzz_support.h"
#include "platform/cp932.h"
#include "platform/cut_characters.h"
#include "platform/utf8.h"

namespace {

constexpr char kTypes[] = {'E', 'J', 'K', 'N', 'Z', 'P', 'S', 'B', 'U', 'W', 'R'};

// The signed zoned and float letters, on selectors of their own so that
// the seeds keep the letters they had.
constexpr char kLaterTypes[] = {'M', 'T', 'Y', 'H', 'I', 'M', 'T', 'Y', 'H', 'I'};

char type_of(uint8_t selector) {
  if (selector < 240) return kTypes[selector % sizeof kTypes];
  if (selector < 240 + sizeof kLaterTypes) return kLaterTypes[selector - 240];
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
  // A JEF text is its whole pairs: a lone last byte gives way to the NUL.
  int textLength = type == 'J' ? length & ~1 : length;
  fuzz::require(value.length == textLength, "text keeps its length");
  fuzz::require(room[static_cast<size_t>(length)] == '\0', "text is terminated");
  for (int at = 0; type == 'K' && at < length; ++at) {
    if (!cp932::is_lead_byte(static_cast<unsigned char>(room[static_cast<size_t>(at)]))) continue;
    fuzz::require(at + 1 < length && is_trail_byte(static_cast<unsigned char>(room[static_cast<size_t>(at) + 1])),
                  "a K text holds no first half without its second");
    ++at;
  }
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

bool only_of(const std::string& text, const char* set) { return text.find_first_not_of(set) == std::string::npos; }

// Digits grouped in threes: 1 to 3 digits, then groups of a comma and three.
bool grouped_in_threes(const std::string& digits) {
  size_t comma = digits.find(',');
  if (comma == 0 || comma > 3 || !only_of(digits, "0123456789,")) return false;
  for (; comma != std::string::npos; comma = digits.find(',', comma + 1)) {
    size_t next = digits.find(',', comma + 1);
    if ((next == std::string::npos ? digits.size() : next) - comma != 4) return false;
  }
  return true;
}

// An N text (or an R field's JIS8 text, where a currency sign may stand
// before the digits) as the number rules read it, modelled with string operations
// apart from the reader: its plain text (a minus sign when negative, the
// digits without commas), or false for a text that is no number or blank.
// A sign before the digits, or -, +, CR or DB after them; digits with a
// point and an exponent (as strtod reads them whole), or grouped in threes.
bool plain_number_text(char type, const uint8_t* bytes, int length, std::string& plain, bool& blank) {
  std::string text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
  if (type == 'R') ebcdic_to_jis(text.data(), length);  // its JIS8 text, a currency sign allowed
  text = text.substr(0, text.find('\0'));
  size_t first = text.find_first_not_of(" \t");
  blank = first == std::string::npos;
  if (blank) return false;
  text = text.substr(first, text.find_last_not_of(" \t") + 1 - first);
  bool negative = false;
  if (text[0] == '-' || text[0] == '+') {
    negative = text[0] == '-';
    text.erase(0, 1);
  } else if (text.size() >= 2 && (text.ends_with("CR") || text.ends_with("DB"))) {
    negative = true;
    text.resize(text.size() - 2);
  } else if (text.ends_with("-") || text.ends_with("+")) {
    negative = text.back() == '-';
    text.pop_back();
  }
  if (type == 'R' && !text.empty() && (text[0] == '$' || text[0] == '\\')) text.erase(0, 1);
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.')) return false;
  if (text.find(',') != std::string::npos) {
    size_t point = text.find('.');
    std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    if (!grouped_in_threes(text.substr(0, point)) || !only_of(fraction, "0123456789")) return false;
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
  } else {
    char* end = nullptr;
    (void)std::strtod(text.c_str(), &end);
    if (!only_of(text, "0123456789.eE+-") || end != text.c_str() + text.size()) return false;
  }
  plain = (negative ? "-" : "") + text;
  return true;
}

// The double the general way of a number field's reader adds up.
double plain_value(char type, const uint8_t* bytes, int length, uint8_t decimals) {
  if (type == 'Z') return zoned_value(bytes, length, decimals);
  if (type == 'P') return packed_value(bytes, length, decimals);
  if (is_binary_type(type)) return binary_value(bytes, length, decimals, type == 'B');
  std::string plain;
  bool blank = false;
  plain_number_text(type, bytes, length, plain, blank);
  return jis_number_value(plain.c_str(), decimals);
}

// The field's own digits, its sign and the power of ten they are scaled by:
// zoned and packed digits as they stand, a binary field's integer, an N
// text's mantissa and exponent as the C library reads them. False when the
// N text holds no number for strtod.
bool own_digits(char type, const uint8_t* bytes, int length, std::string& digits, long& exponent, bool& negative) {
  if (type == 'Z' || type == 'P') {
    for (int i = 0; i < length; ++i) {
      if (type == 'Z') digits += static_cast<char>('0' + (bytes[i] & 0x0F));
      if (type == 'P') digits += static_cast<char>('0' + (bytes[i] >> 4));
      if (type == 'P' && i < length - 1) digits += static_cast<char>('0' + (bytes[i] & 0x0F));
    }
    int sign = type == 'Z' ? bytes[length - 1] >> 4 : bytes[length - 1] & 0x0F;
    negative = sign == 0xD || (type == 'P' && sign == 0xB);
    return true;
  }
  if (is_binary_type(type)) {
    int first = length > 8 ? length - 8 : 0;
    unsigned __int128 bits = 0;
    for (int i = first; i < length; ++i) bits = bits << 8 | bytes[i];
    negative = type == 'B' && (bytes[first] & 0x80) != 0;
    if (negative) bits = (static_cast<unsigned __int128>(1) << (8 * (length - first))) - bits;
    digits = std::to_string(static_cast<uint64_t>(bits));  // at most 2^64 - 1, or 2^63 when negative
    return true;
  }
  std::string text;
  bool blank = false;
  plain_number_text(type, bytes, length, text, blank);
  const char* start = text.c_str();
  char* end = nullptr;
  (void)std::strtod(start, &end);
  if (end == start) return false;
  std::string number(start, static_cast<size_t>(end - start));
  size_t mark = number.find_first_of("eE");
  constexpr long kFarPastAnyDouble = 100000;
  if (mark != std::string::npos)
    exponent = std::clamp(std::strtol(number.c_str() + mark + 1, nullptr, 10), -kFarPastAnyDouble, kFarPastAnyDouble);
  digits = number.substr(0, mark);
  return true;
}

// Beyond six decimals a number field is the double nearest to its own
// digits (the largest double of its sign past the range), as the C library
// rounds their decimal text.
void check_own_digits_value(char type, const uint8_t* bytes, int length, uint8_t decimals, double value) {
  std::string digits;
  long exponent = 0;
  bool negative = false;
  if (!own_digits(type, bytes, length, digits, exponent, negative)) return;
  std::string text = (negative ? "-" : "") + digits + "e" + std::to_string(exponent - decimals);
  if (type == 'N' || type == 'R') text = digits + "e" + std::to_string(exponent - decimals);  // the sign is in the text
  double expected = std::strtod(text.c_str(), nullptr);
  if (std::isinf(expected)) expected = std::copysign(DBL_MAX, expected);
  fuzz::require(value == expected, "beyond six decimals a number is the double nearest to its digits");
}

// A number field's reading is its double's "%f" text as the number cell
// reads it, bit for bit, whichever way the reader took, up to six decimals;
// beyond them the double nearest to its digits. Bytes that are no number
// give their hexadecimal text.
void check_number_type(char type, const uint8_t* bytes, int length, uint8_t decimals) {
  auto room = std::make_unique<char[]>(kFieldRoomSize);
  GaijiTable gaiji;
  FieldValue value;
  fuzz::require(read_field(type, bytes, length, decimals, TextTables{gaiji}, room.get(), value), "a number reads");
  if (type == 'N' || type == 'R') {
    std::string plain;
    bool blank = false;
    bool number = plain_number_text(type, bytes, length, plain, blank);
    if (!number && !blank && type == 'N') {
      fuzz::require(
          value.flaw == ValueFlaw::UnreadableNumber && value.kind == ValueKind::Text && value.length == length,
          "an N text that is no number: the text itself");
      return;
    }
    if (!number && !blank) {
      char hex[kMaxUnreadableText + 1];
      write_unreadable_text(bytes, length, hex);
      fuzz::require(value.flaw == ValueFlaw::UnreadableNumber && std::strcmp(hex, value.text) == 0,
                    "R bytes that are no number: their bytes");
      return;
    }
    bool scaledAgain = plain.find('.') != std::string::npos && decimals != kNoDecimals && decimals > 0;
    fuzz::require(
        (value.flaw == ValueFlaw::PointAndDecimals) == scaledAgain && (value.flaw == ValueFlaw::BlankNumber) == blank,
        "a number text's point under decimals, or its blanks, are counted");
  }
  if (is_unreadable_number(type, bytes, length)) {
    char hex[kMaxUnreadableText + 1];
    write_unreadable_text(bytes, length, hex);
    fuzz::require(value.flaw == ValueFlaw::UnreadableNumber && std::strcmp(hex, value.text) == 0,
                  "no number: its bytes");
    return;
  }
  if (decimals != kNoDecimals && decimals > 6 && value.kind == ValueKind::Number) {
    check_own_digits_value(type, bytes, length, decimals, value.number.value);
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

// A signed zoned or float field, read from an exact-size heap copy: bytes
// that are no number are their hexadecimal text; a number is finite, and
// negative only with a minus sign (M, T), a D zone first (Y) or the sign bit
// (H, I).
void check_later_type(char type, const uint8_t* bytes, int length, uint8_t decimals) {
  auto copy = std::make_unique<unsigned char[]>(static_cast<size_t>(length));
  std::memcpy(copy.get(), bytes, static_cast<size_t>(length));
  auto room = std::make_unique<char[]>(kFieldRoomSize);
  GaijiTable gaiji;
  FieldValue value;
  fuzz::require(read_field(type, copy.get(), length, decimals, TextTables{gaiji}, room.get(), value), "it reads");
  if (value.kind == ValueKind::Text) {
    char hex[kMaxUnreadableText + 1];
    write_unreadable_text(bytes, length, hex);
    fuzz::require(value.flaw == ValueFlaw::UnreadableNumber && std::strcmp(hex, value.text) == 0,
                  "no number: its bytes");
    return;
  }
  double number = value.kind == ValueKind::Number ? value.number.value : read_cell_number(value.text).value;
  fuzz::require(std::isfinite(number), "a number is finite");
  bool negative =
      value.kind == ValueKind::Number ? std::signbit(value.number.value) : std::strchr(value.text, '-') != nullptr;
  if (!negative) return;
  unsigned char sign = type == 'M' ? bytes[0] : type == 'T' ? bytes[length - 1] : 0;
  bool minus = type == 'M' || type == 'T' ? sign == 0x60 || sign == 0x2D
               : type == 'Y'              ? bytes[0] >> 4 == 0xD
                                          : (bytes[0] & 0x80) != 0;
  fuzz::require(minus, "a negative number has its minus sign");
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
  } else if (is_signed_zoned_type(type) || is_float_type(type)) {
    check_later_type(type, bytes, length, decimals);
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
