/*
 * Judges single bytes and byte pairs under a field kind: padding, valid or outside the alphabet,
 * fit to end a number, and their cost in bits. A text and a number classifier fill one table,
 * which byte_class then only reads; the other functions compute their answer directly. The sign
 * nibble that ends a packed number is Invalid to byte_class, so a number's last byte has to go
 * through valid_last_byte instead.
 */
#include "guess/kind_alphabets.h"

#include <array>
#include <cmath>

#include "convert/ebcdic_table.h"

namespace {

bool is_digit_nibble(unsigned value) { return value <= 9; }
bool is_sign_nibble(unsigned value) { return value == 0xC || value == 0xD || value == 0xF; }

// An EBCDIC byte that shows as a character: a control code or an
// unassigned code (shown as a blank) is none, the blank 40 is one.
bool is_ebcdic_character(unsigned char byte) {
  uint8_t jis = EbcdicTable[byte];
  return byte == 0x40 || (jis != 0x00 && jis != 0x20);
}

ByteClass text_class(FieldKind kind, unsigned char byte) {
  switch (kind) {
    case FieldKind::Ebcdic:
      if (byte == 0x40) return ByteClass::Pad;
      return byte == 0x00 || is_ebcdic_character(byte) ? ByteClass::Valid : ByteClass::Invalid;
    case FieldKind::MixedEbcdic:
      if (byte == 0x40) return ByteClass::Pad;
      // A byte is judged without knowing whether it stands between the shift codes 0E and 0F, so
      // the whole range of double-byte text passes.
      return byte == 0x00 || byte == 0x0E || byte == 0x0F || (byte >= 0x41 && byte <= 0xFE) || is_ebcdic_character(byte)
                 ? ByteClass::Valid
                 : ByteClass::Invalid;
    case FieldKind::Jis8:
      if (byte == 0x20) return ByteClass::Pad;
      return byte == 0x00 || (byte > 0x20 && byte < 0x7F) || (byte >= 0x80 && byte <= 0xFC) ? ByteClass::Valid
                                                                                            : ByteClass::Invalid;
    default: break;
  }
  return ByteClass::Invalid;
}

ByteClass number_class(FieldKind kind, unsigned char byte) {
  switch (kind) {
    case FieldKind::JisNumber:
      if (byte == '0' || byte == ' ') return ByteClass::Pad;
      return (byte > '0' && byte <= '9') || byte == '-' || byte == '+' || byte == '.' || byte == ','
                 ? ByteClass::Valid
                 : ByteClass::Invalid;
    case FieldKind::Zoned:
      if (byte == 0xF0) return ByteClass::Pad;
      return byte > 0xF0 && byte <= 0xF9 ? ByteClass::Valid : ByteClass::Invalid;
    case FieldKind::Packed:
      if (byte == 0x00) return ByteClass::Pad;
      // 12 is Valid but 1C is not: a sign nibble may stand only in the last byte.
      return is_digit_nibble(byte >> 4) && is_digit_nibble(byte & 0xF) ? ByteClass::Valid : ByteClass::Invalid;
    case FieldKind::Binary:
    // Both are sign extension: a fullword 5 is 00 00 00 05, and -2 is FF FF FF FE.
    case FieldKind::UnsignedBinary: return byte == 0x00 || byte == 0xFF ? ByteClass::Pad : ByteClass::Valid;
    default: break;
  }
  return ByteClass::Invalid;
}

// Holds only while UnsignedBinary has the highest value in the enum; byte_class indexes unchecked,
// so a kind placed after it would read past the table.
constexpr int kKinds = static_cast<int>(FieldKind::UnsignedBinary) + 1;
using ClassTable = std::array<std::array<ByteClass, 256>, kKinds>;

ClassTable make_class_table() {
  ClassTable table{};
  for (int kind = 0; kind < kKinds; ++kind) {
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int byte = 0; byte < 256; ++byte) {
      auto k = static_cast<FieldKind>(kind);
      auto b = static_cast<unsigned char>(byte);
      table[kind][byte] = is_number_kind(k) ? number_class(k, b) : text_class(k, b);
    }
  }
  return table;
}

}  // namespace

ByteClass byte_class(FieldKind kind, unsigned char byte) {
  static const ClassTable table = make_class_table();
  return table[static_cast<size_t>(kind)][byte];
}

ByteClass pair_class(unsigned char first, unsigned char second) {
  // Must come before the range test, which would call A1 A1 Valid. A mixed 40 A1 is no pad and
  // ends up Invalid.
  if ((first == 0x40 && second == 0x40) || (first == 0xA1 && second == 0xA1)) return ByteClass::Pad;
  if (first == 0 && second == 0) return ByteClass::Valid;
  return first >= 0xA1 && first <= 0xFE && second >= 0xA1 && second <= 0xFE ? ByteClass::Valid : ByteClass::Invalid;
}

bool valid_last_byte(FieldKind kind, unsigned char byte) {
  switch (kind) {
    // Signs, points and commas are valid inside the number but cannot end it.
    case FieldKind::JisNumber: return (byte >= '0' && byte <= '9') || byte == ' ';
    case FieldKind::Zoned: return is_sign_nibble(byte >> 4) && is_digit_nibble(byte & 0xF);
    case FieldKind::Packed: return is_digit_nibble(byte >> 4) && is_sign_nibble(byte & 0xF);
    case FieldKind::Binary:
    case FieldKind::UnsignedBinary: return true;
    default: break;
  }
  return false;
}

// Expects a byte that passed valid_last_byte, as any nibble but C and D gives 2. Zoned D5 and
// packed 5D both give 1.
int sign_of_last_byte(FieldKind kind, unsigned char byte) {
  unsigned sign = kind == FieldKind::Zoned ? byte >> 4 : byte & 0xF;
  return sign == 0xC ? 0 : sign == 0xD ? 1 : 2;
}

// A valid byte costs log2 of the alphabet's size: E about 110 characters,
// the mixed text a little less than a raw byte, K the 220 bytes of ASCII
// and Shift-JIS, J 94 x 94 kanji a pair, N 12 characters, Z 10 digits, P
// two digits a byte, B any byte.
double byte_bits(FieldKind kind) {
  switch (kind) {
    case FieldKind::Ebcdic: return 6.8;
    case FieldKind::MixedEbcdic: return 7.9;
    case FieldKind::Jis8: return 7.78;
    // A pair takes log2(94 x 94), about 13.1 bits, and each byte carries half.
    case FieldKind::Jef: return 6.55;
    case FieldKind::JisNumber: return 3.58;
    case FieldKind::Zoned: return kDigitBits;
    case FieldKind::Packed: return 2 * kDigitBits;
    case FieldKind::Binary:
    case FieldKind::UnsignedBinary:
    case FieldKind::Skip:
    case FieldKind::Constant: break;
  }
  return kRawByteBits;
}
