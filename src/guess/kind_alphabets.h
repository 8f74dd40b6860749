// What each kind of field lets its bytes be, and what they cost: the bits a
// byte needs under the kind's alphabet. A pad byte (the blanks after a text,
// the zeros before a number) is free where it pads; inside a field it costs
// what any byte of the kind costs. Low-values (00) are valid in text but
// pad only numbers, so that the zeros leading a packed number are never
// taken for the end of the text before it. A byte outside the alphabet costs more
// than a byte of no kind at all, so that a stretch full of them is no field
// of that kind.
#pragma once

#include <cstdint>

#include "guess/field_kind.h"

enum class ByteClass : uint8_t { Invalid, Valid, Pad };

// Bits of a byte of no kind, and of one outside a kind's alphabet.
inline constexpr double kRawByteBits = 8.0;
inline constexpr double kInvalidByteBits = 16.0;

// The class of a byte inside a field of a text or number kind (for J, of
// either byte of a pair: see pair_class). For B, 00 and FF are its pads.
ByteClass byte_class(FieldKind kind, unsigned char byte);

// The class of a JEF pair: a kanji (both bytes A1-FE) or low-values, a
// blank (40 40 or A1 A1), or neither.
ByteClass pair_class(unsigned char first, unsigned char second);

// Whether a byte may end a number of this kind (Z: its zone a sign C, D or
// F; P: its low nibble a sign; N: a digit or a blank; B: any byte).
bool valid_last_byte(FieldKind kind, unsigned char byte);

// The sign a last Z or P byte carries (C, D or F as 0..2); for entropy.
int sign_of_last_byte(FieldKind kind, unsigned char byte);

// Bits of one valid or pad byte of the kind (for J, half a pair's).
double byte_bits(FieldKind kind);
// Bits of the digit of a last Z or P byte, before its sign.
inline constexpr double kDigitBits = 3.321928094887362;
