// One field's raw bytes to the text that its cell is written from, in place:
// text types become JIS8 or Shift-JIS text, number types the "%f" text of
// their value.
#pragma once

#include <cstddef>
#include <cstdint>

#include "convert/gaiji_table.h"
#include "convert/host_code_page.h"
#include "convert/number_text.h"
#include "definition/conversion_definition.h"

// The field work area: the text of any field (at most kMaxFieldLength bytes)
// and the "%f" text of any double, each with its NUL, with room to spare.
inline constexpr size_t kFieldBufferSize = 512;
static_assert(kFieldBufferSize > kMaxFixedTextLength && kFieldBufferSize > size_t(kMaxFieldLength));

// A converted field: the length of its text (-1 after a failure) and what
// the text holds in place of what could not be converted.
struct FieldText {
  int length = 0;
  ValueFlaw flaw = ValueFlaw::None;
};

// Converts the length raw bytes at the start of buffer (kFieldBufferSize
// bytes; length + 1 suffice for E, J and K without a code page, length + 2
// for W) by the type
// letter, in place, and terminates the result with a NUL; S leaves the
// buffer untouched. decimals (kNoDecimals counts as 0) scales N, Z, P, B and U
// values. A zero byte of a text field becomes a blank; a JEF code without a
// mapping the geta mark (flaw UnmappedKanji); W, UTF-16 text, the CP932 of
// national_text (a character CP932 lacks the geta mark, flaw UnmappedKanji); Z and P bytes that are no
// number their hexadecimal text, X'40404040' (flaw UnreadableNumber). With
// a host code page, E fields are its mixed text and J fields its pure
// double-byte text (host_to_cp932; the gaiji table then plays no part), a
// character without a CP932 form the geta mark (flaw UnmappedKanji); other
// letters convert as without it. The length is -1 after a message for an
// unknown letter, 0 for S. A length outside 0..kFieldBufferSize - 1 is
// brought into that range.
FieldText convert_field(char typeLetter, char* buffer, int length, uint8_t decimals, const GaijiTable& gaiji,
                        const HostCodePage* codePage = nullptr);

// The length bytes at the start of buffer (kFieldBufferSize bytes) replaced
// by their hexadecimal text, as a number field's bytes that are no number:
// X'F1F2' (write_unreadable_text), flaw UnreadableNumber.
FieldText unreadable_number_text(char* buffer, int length);

// The value of an N, Z, P, B or U field whose length raw bytes start buffer: the
// value whose "%f" text convert_field writes. An N field's text gets its NUL at
// buffer[length]. 0.0 for any other letter. A length outside
// 0..kFieldBufferSize - 1 is brought into that range.
double number_value(char typeLetter, char* buffer, int length, uint8_t decimals);

// The value of a zoned decimal: one digit a byte in the low nibble, negative
// when the last byte's zone is D. Nibbles are not validated (A-F count 10-15).
double zoned_value(const unsigned char* bytes, int length, uint8_t decimals);

// The value of a packed decimal: two digits a byte, the last byte's low
// nibble the sign (B and D negative). Nibbles are not validated.
double packed_value(const unsigned char* bytes, int length, uint8_t decimals);

// The value of a big-endian binary integer, two's complement when isSigned:
// the value a zoned field of the same decimal digits has, so that B and U
// give Z's cells even where doubles cannot hold every integer (beyond 2^53).
// Only the last kMaxBinaryLength bytes count when length is larger.
double binary_value(const unsigned char* bytes, int length, uint8_t decimals, bool isSigned);

// The digits of a zoned or packed decimal added up as a whole number, the
// way zoned_value and packed_value add them (nibbles A-F count 10-15), and
// its sign: the value before decimals move its point.
struct DecimalDigits {
  uint64_t magnitude = 0;
  bool negative = false;
};

// The digits of a zoned (1..15 bytes) or packed (1..8 bytes) decimal. False
// for other lengths: more digits than a double adds up exactly, whose sum
// only the double path gives.
bool zoned_digits(const unsigned char* bytes, int length, DecimalDigits& digits);
bool packed_digits(const unsigned char* bytes, int length, DecimalDigits& digits);

// The digits of an N field's length bytes when they read as a whole number
// (blanks and tabs, a sign, 1..15 digits, then the end, a NUL or a byte that
// is no digit, point or exponent): what jis_number_value reads there. False
// for every other text, which only the text reader reads.
bool jis_digits(const unsigned char* bytes, int length, DecimalDigits& digits);

// The value of an N field: its NUL-terminated text read as a decimal number
// (read_number_text), scaled by decimals.
double jis_number_value(const char* text, uint8_t decimals);
