// Zoned and packed bytes that are no number: a digit nibble above 9, or a
// packed sign nibble that is a digit. Such a field is shown as its bytes in
// hexadecimal, X'40404040', and given no value.
#pragma once

#include <cstddef>

// The longest text a label cell holds.
inline constexpr int kMaxUnreadableText = 240;
// Bytes shown whole; a longer field shows this many less one, then "...".
inline constexpr int kUnreadableBytesShown = (kMaxUnreadableText - 3) / 2;

// True when the length bytes of a Z field (typeLetter 'Z') or P field ('P')
// are no number: a Z byte's low nibble above 9; a P digit nibble above 9, or
// its last nibble, the sign, 0-9. Zones and signs are not looked at
// otherwise (blank zones, C, D, F and the other signs read). False for any
// other letter and for an empty field.
bool is_unreadable_number(char typeLetter, const unsigned char* bytes, int length);

// Writes the bytes as X'F14BF2C3' (upper-case digits) and a NUL into buffer,
// which holds kMaxUnreadableText + 1 bytes. A field longer than
// kUnreadableBytesShown bytes shows its first kUnreadableBytesShown - 1
// bytes and then "...": X'F1F2...'. Returns the text's length.
int write_unreadable_text(const unsigned char* bytes, int length, char* buffer);
