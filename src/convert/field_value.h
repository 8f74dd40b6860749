// One field's bytes to the value its cell shows: one reader a field kind,
// and read_field, which picks the reader by the type letter. Every field
// the program converts is read here, whoever asks: the fields of the main
// layout and of LINE layouts, header items, fixed-length and framed
// records, with or without a host code page.
//
// A reader takes the field's bytes (at most kMaxFieldLength of them) and a
// room of kFieldRoomSize bytes for the text it makes; the bytes may lie
// in the room, and are then converted in place. Numbers are read without
// any text where the value allows (FieldValue::number), and keep their
// "%f" text only where the cell has to read it back.
#pragma once

#include <cstddef>
#include <cstdint>

#include <string_view>

#include "convert/exact_decimal.h"
#include "convert/gaiji_table.h"
#include "convert/host_code_page.h"
#include "convert/number_text.h"
#include "definition/conversion_definition.h"

// The text of any field (at most kMaxFieldLength bytes) and the "%f" text
// of any double, each with its NUL, with room to spare.
inline constexpr size_t kFieldBufferSize = 512;
static_assert(kFieldBufferSize > kMaxFixedTextLength && kFieldBufferSize > size_t(kMaxFieldLength));
// The room a field is read into: its text, and after kFieldBufferSize bytes
// the Unicode text of a W field.
inline constexpr size_t kFieldRoomSize = 2 * kFieldBufferSize;

enum class ValueKind : uint8_t {
  Text,        // the text of a label
  Number,      // a number, as a number cell reads it
  NumberText,  // a number as its text, which the number cell reads
};

// What a field's bytes say. A text stands in for what could not be
// converted when flaw says so: geta marks for kanji codes without a mapping
// (UnmappedKanji), blanks for E bytes without a character (UnassignedEbcdic),
// or the bytes in hexadecimal, X'F1F2', for number bytes that are no number
// (UnreadableNumber, a Text value).
struct FieldValue {
  ValueKind kind = ValueKind::Text;
  ValueFlaw flaw = ValueFlaw::None;
  char* text = nullptr;  // Text and NumberText: NUL-terminated, in the room
  int length = 0;        // bytes of text
  NumberText number;     // Number
  // A W field's text: the same characters exactly, in UTF-8, in the room
  // after kFieldBufferSize bytes (NUL-terminated); nullptr for any other.
  const char* unicode = nullptr;
  // A number of more than kDoubleDigits significant digits: its own digits,
  // value = digits x 10^digitsExponent, in the room after kFieldBufferSize
  // bytes; empty for any other value.
  std::string_view digits;
  long digitsExponent = 0;
};

// What the text fields are read with: the gaiji table of J fields and the
// host code page of E and J fields (none: kana EBCDIC and JEF).
struct TextTables {
  const GaijiTable& gaiji;
  const HostCodePage* codePage = nullptr;
};

// E: EBCDIC text, JIS8 bytes a blank for the codes whose byte is 0, and for
// the codes without a character (has_no_character: UnassignedEbcdic), the
// control characters the table gives kept (ControlCharacter); with a
// host code page its mixed single- and double-byte text, in CP932, 〓 for a
// character without a CP932 form (UnmappedKanji).
FieldValue read_ebcdic_field(const unsigned char* bytes, int length, const TextTables& tables, char* room);

// J: JEF kanji in Shift-JIS, the gaiji table first, 〓 for a code without a
// mapping (UnmappedKanji); with a host code page its pure double-byte text,
// as between SO and SI (the gaiji table then plays no part).
FieldValue read_jef_field(const unsigned char* bytes, int length, const TextTables& tables, char* room);

// K: JIS8 or Shift-JIS text as it stands, a zero byte made a blank so that
// the text goes on to the field's end; the half of a double-byte character
// that the field's end cuts (or its start, when startsInside says that the
// field starts on a second byte) a blank too (CutCharacter).
FieldValue read_jis8_field(const unsigned char* bytes, int length, char* room, bool startsInside = false);

// W: UTF-16 big-endian text (COBOL NATIONAL) in CP932, 〓 for a character
// CP932 lacks (UnmappedKanji), with its exact Unicode text beside it.
FieldValue read_national_field(const unsigned char* bytes, int length, char* room);

// N: a number written in ASCII digits: blanks and tabs, a sign, digits with
// a decimal point, an exponent, read up to the first byte that does not fit
// (read_number_text), scaled down by decimals. A text that is no number by
// the reading rules (number_reading) is a label of itself (UnreadableNumber);
// a blank one reads 0 (BlankNumber).
FieldValue read_jis_number_field(const unsigned char* bytes, int length, uint8_t decimals, char* room);

// R: EBCDIC text read as the number it prints, as a COBOL numeric-edited
// picture prints it (ZZ,ZZ9.99-, -9(5).99, $$,$$9.99CR): the number text
// rules of N (convert/edited_number.h) over its JIS8 text, with a currency
// sign ($ or the yen sign) before the digits, scaled down by decimals; bytes
// that are no number their hexadecimal text; blanks read 0 (BlankNumber).
FieldValue read_edited_field(const unsigned char* bytes, int length, uint8_t decimals, char* room);

// A value of more than kDoubleDigits significant digits keeps them: copied
// after kFieldBufferSize bytes of the room, with their exponent.
void keep_own_digits(FieldValue& value, const DecimalNumber& number, char* room);

// Every number reader: a value of more than six decimals (7 to 9 for a
// field, up to 15 for a header item) is the double nearest to the field's
// own digits with all its decimals, where six or fewer are read as always;
// a value of more than kDoubleDigits significant digits keeps its digits.

// Z: a zoned decimal, one digit a byte in the low nibble, negative when the
// last byte's zone is D; bytes that are no number by the reading rules
// (number_reading) their hexadecimal text; blanks or low-values read 0
// (BlankNumber).
FieldValue read_zoned_field(const unsigned char* bytes, int length, uint8_t decimals, char* room);

// P: a packed decimal, two digits a byte, the last byte's low nibble the
// sign (B and D negative); bytes that are no number their hexadecimal text.
FieldValue read_packed_field(const unsigned char* bytes, int length, uint8_t decimals, char* room);

// B and U: a big-endian binary integer, two's complement when isSigned,
// valued as a zoned field of the same decimal digits (beyond 2^53 too);
// only the last kMaxBinaryLength bytes count.
FieldValue read_binary_field(const unsigned char* bytes, int length, uint8_t decimals, bool isSigned, char* room);

// M (signLeads) and T: zoned digits with a sign byte of their own before
// or after them, "+" or "-" in EBCDIC (4E, 60) or ASCII (2B, 2D); Y: zoned
// digits with the sign in the first byte's zone (D negative, as a zoned
// field's last zone). The digits follow the zoned reading rules (blanks and
// low-values only before the first digit of an M or T field); a field
// wholly of blanks or low-values reads 0 (BlankNumber); a field that is no
// number is its bytes' hexadecimal text (UnreadableNumber).
FieldValue read_separate_sign_field(const unsigned char* bytes, int length, uint8_t decimals, bool signLeads,
                                    char* room);
FieldValue read_leading_sign_field(const unsigned char* bytes, int length, uint8_t decimals, char* room);

// H: an IBM hexadecimal float of 4 or 8 bytes (a sign bit, a 7-bit exponent
// of 16 biased by 64, a 24- or 56-bit fraction): a short float is a double
// exactly, a long one the double nearest to it; a zero fraction reads 0.
// I: an IEEE 754 binary float of 4 or 8 bytes, a double exactly; NaN and
// the infinities are unreadable numbers. Any other length is unreadable.
// Neither takes decimals: the bytes hold their exponent.
FieldValue read_ibm_float_field(const unsigned char* bytes, int length, char* room);
FieldValue read_ieee_float_field(const unsigned char* bytes, int length, char* room);

// A number field's value times 10^places (its point that many places right
// of its last digit, as COBOL's P positions after the digits put it): the
// double nearest to the value's own digits so moved, which a value of more
// than kDoubleDigits significant digits keeps. Any other value (a text: no
// number) is returned as it is.
FieldValue scale_up_value(const FieldValue& value, int places, char* room);

// The bytes of a number field that is no number, or that the record's end
// cuts, as their hexadecimal text (flaw UnreadableNumber).
FieldValue unreadable_field(const unsigned char* bytes, int length, char* room);

// Prints the message of a type letter that is no field type.
void report_unknown_type(char typeLetter);

// True for the letters that are field types: E J K W N R Z P B U M T Y H I S.
inline bool is_field_type(char typeLetter) {
  switch (typeLetter) {
    case 'E':
    case 'J':
    case 'K':
    case 'W':
    case 'N':
    case 'R':
    case 'Z':
    case 'P':
    case 'B':
    case 'U':
    case 'M':
    case 'T':
    case 'Y':
    case 'H':
    case 'I':
    case 'S': return true;
    default: return false;
  }
}

// Reads a field of a type letter that is_field_type with its reader
// (decimals: kNoDecimals counts as 0; S, and any other letter, an empty
// text). The length is brought into 0..kMaxFieldLength. Inline and
// returned, so that the value is built where the caller keeps it: it is
// the dispatch of every field of every row.
inline FieldValue field_value(char typeLetter, const unsigned char* bytes, int length, uint8_t decimals,
                              const TextTables& tables, char* room) {
  length = length < 0 ? 0 : length > kMaxFieldLength ? kMaxFieldLength : length;
  switch (typeLetter) {
    case 'E': return read_ebcdic_field(bytes, length, tables, room);
    case 'J': return read_jef_field(bytes, length, tables, room);
    case 'K': return read_jis8_field(bytes, length, room);
    case 'W': return read_national_field(bytes, length, room);
    case 'N': return read_jis_number_field(bytes, length, decimals, room);
    case 'R': return read_edited_field(bytes, length, decimals, room);
    case 'Z': return read_zoned_field(bytes, length, decimals, room);
    case 'P': return read_packed_field(bytes, length, decimals, room);
    case 'B':
    case 'U': return read_binary_field(bytes, length, decimals, typeLetter == 'B', room);
    case 'M':
    case 'T': return read_separate_sign_field(bytes, length, decimals, typeLetter == 'M', room);
    case 'Y': return read_leading_sign_field(bytes, length, decimals, room);
    case 'H': return read_ibm_float_field(bytes, length, room);
    case 'I': return read_ieee_float_field(bytes, length, room);
    default: {
      FieldValue value;
      room[0] = '\0';
      value.text = room;
      return value;
    }
  }
}

// Reads a field of the type letter as field_value does. False, after a
// message, for a letter that is no field type.
inline bool read_field(char typeLetter, const unsigned char* bytes, int length, uint8_t decimals,
                       const TextTables& tables, char* room, FieldValue& value) {
  if (!is_field_type(typeLetter)) {
    report_unknown_type(typeLetter);
    return false;
  }
  value = field_value(typeLetter, bytes, length, decimals, tables, room);
  return true;
}

// The parts the number readers are made of: the value of each kind as a
// double (the general way), and its digits as a whole number where they fit
// one (the way without a double that most fields take).

// The value of a zoned decimal (nibbles are not validated: A-F count 10-15).
double zoned_value(const unsigned char* bytes, int length, uint8_t decimals);
// The value of a packed decimal (nibbles are not validated).
double packed_value(const unsigned char* bytes, int length, uint8_t decimals);
// The value of a binary integer: that of a zoned field of its digits.
double binary_value(const unsigned char* bytes, int length, uint8_t decimals, bool isSigned);
// The magnitude of a binary integer (its last kMaxBinaryLength bytes) and
// whether it is negative (two's complement when isSigned).
uint64_t binary_magnitude(const unsigned char* bytes, int length, bool isSigned, bool& negative);
// The value of an N field's NUL-terminated text, scaled by decimals.
double jis_number_value(const char* text, uint8_t decimals);

// The digits of a zoned or packed decimal added up as a whole number, the
// way zoned_value and packed_value add them, and its sign.
struct DecimalDigits {
  uint64_t magnitude = 0;
  bool negative = false;
};

// The digits of a zoned (1..15 bytes) or packed (1..8 bytes) decimal. False
// for other lengths: more digits than a double adds up exactly.
bool zoned_digits(const unsigned char* bytes, int length, DecimalDigits& digits);
bool packed_digits(const unsigned char* bytes, int length, DecimalDigits& digits);

// The digits of an N field's bytes when they read as a whole number (blanks
// and tabs, a sign, 1..15 digits, then the end, a NUL, a blank or a tab).
// False for every other text.
bool jis_digits(const unsigned char* bytes, int length, DecimalDigits& digits);
