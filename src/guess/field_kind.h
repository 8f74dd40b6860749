// The kinds of field a layout guess tells apart, and the type letter each
// is written with in a field-definition line.
#pragma once

#include <cstdint>

enum class FieldKind : uint8_t {
  Ebcdic,          // E: EBCDIC text, katakana included
  MixedEbcdic,     // E with shift-out/shift-in runs: text of an IBM Japanese code page
  Jef,             // J: JEF kanji, two bytes a character
  Jis8,            // K: ASCII, JIS8 or Shift-JIS text
  JisNumber,       // N: a number in ASCII digits
  Zoned,           // Z
  Packed,          // P
  Binary,          // B: a big-endian binary integer of 2, 4 or 8 bytes
  Skip,            // S: bytes of no kind
  Constant,        // S: bytes that are the same in every record
  UnsignedBinary,  // U: a binary integer no record holds a negative in (told after the guess)
};

// The type letter of a kind in the ruler.
inline char kind_letter(FieldKind kind) {
  switch (kind) {
    case FieldKind::Ebcdic:
    case FieldKind::MixedEbcdic: return 'E';
    case FieldKind::Jef: return 'J';
    case FieldKind::Jis8: return 'K';
    case FieldKind::JisNumber: return 'N';
    case FieldKind::Zoned: return 'Z';
    case FieldKind::Packed: return 'P';
    case FieldKind::Binary: return 'B';
    case FieldKind::UnsignedBinary: return 'U';
    case FieldKind::Skip:
    case FieldKind::Constant: break;
  }
  return 'S';
}

inline bool is_number_kind(FieldKind kind) {
  return kind == FieldKind::JisNumber || kind == FieldKind::Zoned || kind == FieldKind::Packed ||
         kind == FieldKind::Binary || kind == FieldKind::UnsignedBinary;
}
