#include "convert/field_value.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "convert/ebcdic_table.h"
#include "convert/edited_number.h"
#include "convert/exact_decimal.h"
#include "convert/fixed_number.h"
#include "convert/jef_kanji.h"
#include "convert/national_text.h"
#include "convert/unreadable_number.h"
#include "platform/console.h"
#include "platform/cp932.h"
#include "platform/cut_characters.h"

// Every step is one IEEE double operation rounded on its own: the products
// are kept in separate statements so that no compiler fuses them into FMAs.

namespace {

// Moves the decimal point: one multiplication by 0.1 per decimal place, not a
// division by a power of ten; the printed digits depend on it (5 with seven
// places prints as 0.000001, where 5 / 1e7 would print 0.000000).
double scale_down(double value, uint8_t decimals) {
  int places = decimals == kNoDecimals ? 0 : decimals;
  for (int i = 0; i < places; ++i) value = 0.1 * value;
  return value;
}

// A number's reading from its value: without its "%f" text where
// read_fixed_number covers the value, else the text, which the cell reads.
FieldValue number_of_value(double value, char* room) {
  FieldValue result;
  if (read_fixed_number(value, result.number)) {
    result.kind = ValueKind::Number;
    return result;
  }
  result.kind = ValueKind::NumberText;
  result.text = room;
  result.length = write_fixed_text(value, room, kFieldBufferSize);  // kFieldBufferSize always holds it
  return result;
}

// A whole number's reading, scaled by decimals, where it settles the value
// without a double (read_scaled_fixed_number); false where it does not.
bool number_of_digits(const DecimalDigits& digits, uint8_t decimals, FieldValue& value) {
  if (!read_scaled_fixed_number(digits.magnitude, decimals, digits.negative, value.number)) return false;
  value.kind = ValueKind::Number;
  return true;
}

// The field's bytes in the room, where the text is made in place.
void bring_into_room(const unsigned char* bytes, int length, char* room) {
  if (bytes != reinterpret_cast<const unsigned char*>(room)) std::memcpy(room, bytes, static_cast<size_t>(length));
}

FieldValue text_value(char* room, int length, int getaMarks = 0) {
  FieldValue result;
  result.text = room;
  result.length = length;
  result.flaw = getaMarks > 0 ? ValueFlaw::UnmappedKanji : ValueFlaw::None;
  return result;
}

// A text field of a host code page: mixed text (E) or pure double-byte
// text (J), 〓 for each character without a CP932 form.
FieldValue host_text(const HostCodePage& codePage, bool pureDbcs, const unsigned char* bytes, int length, char* room) {
  bring_into_room(bytes, length, room);
  // A single-byte page's exact text, from the bytes before they are converted in place.
  char* unicode = codePage.singleByte ? room + kFieldBufferSize : nullptr;
  if (unicode)
    host_to_utf8(codePage, reinterpret_cast<const unsigned char*>(room), length, unicode,
                 static_cast<int>(kFieldBufferSize));
  int getaMarks = 0;
  int written = host_to_cp932(codePage, pureDbcs, room, length, static_cast<int>(kFieldBufferSize), getaMarks);
  FieldValue value = text_value(room, written, getaMarks);
  value.unicode = unicode;
  return value;
}

}  // namespace

double zoned_value(const unsigned char* bytes, int length, uint8_t decimals) {
  if (length <= 0) return 0.0;
  double value = 0.0;
  for (int i = 0; i < length; ++i) {
    double shifted = 10.0 * value;
    value = (bytes[i] & 0x0F) + shifted;
  }
  value = scale_down(value, decimals);
  if ((bytes[length - 1] >> 4) == 0xD) value = -1.0 * value;
  return value;
}

double packed_value(const unsigned char* bytes, int length, uint8_t decimals) {
  if (length <= 0) return 0.0;
  double value = 0.0;
  for (int i = 0; i < length - 1; ++i) {
    double shifted = 100.0 * value;
    value = (10 * (bytes[i] >> 4) + (bytes[i] & 0x0F)) + shifted;
  }
  unsigned char last = bytes[length - 1];
  double shifted = 10.0 * value;
  value = (last >> 4) + shifted;
  value = scale_down(value, decimals);
  int sign = last & 0x0F;
  if (sign == 0xD || sign == 0xB) value = -1.0 * value;
  return value;
}

uint64_t binary_magnitude(const unsigned char* bytes, int length, bool isSigned, bool& negative) {
  negative = false;
  if (length <= 0) return 0;
  int first = std::max(0, length - kMaxBinaryLength);
  uint64_t bits = 0;
  for (int i = first; i < length; ++i) bits = bits << 8 | bytes[i];
  int width = 8 * (length - first);
  negative = isSigned && (bytes[first] & 0x80) != 0;
  uint64_t mask = width == 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1;
  return negative ? (~bits + 1) & mask : bits;
}

double binary_value(const unsigned char* bytes, int length, uint8_t decimals, bool isSigned) {
  if (length <= 0) return 0.0;
  bool negative = false;
  uint64_t magnitude = binary_magnitude(bytes, length, isSigned, negative);
  // The digits as zoned bytes: an ASCII digit's low nibble is the digit, and
  // zone D makes the value negative.
  char digits[24] = {};
  int count = static_cast<int>(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
  if (negative) digits[count - 1] = static_cast<char>(0xD0 | (digits[count - 1] & 0x0F));
  return zoned_value(reinterpret_cast<const unsigned char*>(digits), count, decimals);
}

bool zoned_digits(const unsigned char* bytes, int length, DecimalDigits& digits) {
  if (length < 1 || length > 15) return false;  // 15 digits of at most 15 stay below 2^53
  uint64_t magnitude = 0;
  for (int i = 0; i < length; ++i) magnitude = 10 * magnitude + (bytes[i] & 0x0F);
  digits = {magnitude, (bytes[length - 1] >> 4) == 0xD};
  return true;
}

bool packed_digits(const unsigned char* bytes, int length, DecimalDigits& digits) {
  if (length < 1 || length > 8) return false;  // 15 digits, as for zoned_digits
  uint64_t magnitude = 0;
  for (int i = 0; i < length - 1; ++i) magnitude = 100 * magnitude + 10 * (bytes[i] >> 4) + (bytes[i] & 0x0F);
  unsigned char last = bytes[length - 1];
  magnitude = 10 * magnitude + (last >> 4);
  int sign = last & 0x0F;
  digits = {magnitude, sign == 0xD || sign == 0xB};
  return true;
}

namespace {

// The leading blanks, sign and 1 to 15 digits of an N text: where the
// digits end, their value in digits; -1 when there are none or more.
int leading_jis_digits(const unsigned char* bytes, int length, DecimalDigits& digits) {
  int at = 0;
  while (at < length && (bytes[at] == ' ' || bytes[at] == '\t')) ++at;
  bool negative = at < length && bytes[at] == '-';
  if (at < length && (bytes[at] == '-' || bytes[at] == '+')) ++at;
  int first = at;
  uint64_t magnitude = 0;
  for (; at < length && bytes[at] >= '0' && bytes[at] <= '9'; ++at) magnitude = 10 * magnitude + (bytes[at] - '0');
  if (at == first || at - first > 15) return -1;
  digits = {magnitude, negative};
  return at;
}

}  // namespace

bool jis_digits(const unsigned char* bytes, int length, DecimalDigits& digits) {
  DecimalDigits leading;
  int at = leading_jis_digits(bytes, length, leading);
  if (at < 0) return false;
  // A sign or a comma after the digits would make it an edited number.
  if (at < length && bytes[at] != '\0' && bytes[at] != ' ' && bytes[at] != '\t') return false;
  digits = leading;
  return true;
}

double jis_number_value(const char* text, uint8_t decimals) {
  return scale_down(read_number_text(text), decimals);
}

FieldValue read_ebcdic_field(const unsigned char* bytes, int length, const TextTables& tables, char* room) {
  // One value, whichever way it is made, returned without a copy.
  FieldValue value =
      tables.codePage ? host_text(*tables.codePage, false, bytes, length, room) : text_value(room, length);
  if (tables.codePage) return value;
  int controlCodes = 0;
  if (ebcdic_to_jis_copy(bytes, room, length, controlCodes) > 0)
    value.flaw = ValueFlaw::UnassignedEbcdic;  // blanks now
  else if (controlCodes > 0)
    value.flaw = ValueFlaw::ControlCharacter;  // kept as the table gives them
  return value;
}

FieldValue read_jef_field(const unsigned char* bytes, int length, const TextTables& tables, char* room) {
  FieldValue value;  // one value, whichever way it is made, returned without a copy
  if (tables.codePage && !tables.codePage->singleByte) {
    value = host_text(*tables.codePage, true, bytes, length, room);
    return value;
  }
  bring_into_room(bytes, length, room);
  int getaMarks = 0;
  int written = jef_to_sjis(room, length, tables.gaiji, &getaMarks);
  value = text_value(room, written - written % 2, getaMarks);  // a lone last byte became the NUL
  return value;
}

namespace {

// 1 for the bytes cp932::is_lead_byte takes, looked up once a byte.
struct LeadBytes {
  uint8_t of[256];
};

constexpr LeadBytes make_lead_bytes() {
  LeadBytes lead{};
  for (int byte = 0; byte < 256; ++byte) lead.of[byte] = cp932::is_lead_byte(static_cast<unsigned char>(byte)) ? 1 : 0;
  return lead;
}

constexpr LeadBytes kLeadBytes = make_lead_bytes();

}  // namespace

FieldValue read_jis8_field(const unsigned char* bytes, int length, char* room, bool startsInside) {
  // One pass brings the bytes into the room, a zero byte a blank (it would
  // end the text), and notes a lead byte: only text with one (or that starts
  // inside a character) can hold a cut half.
  uint8_t leadByte = 0;
  for (int i = 0; i < length; ++i) {
    unsigned char byte = bytes[i];
    leadByte |= kLeadBytes.of[byte];
    room[i] = byte == 0 ? ' ' : static_cast<char>(byte);
  }
  room[length] = '\0';
  FieldValue value = text_value(room, length);
  if ((leadByte != 0 || startsInside) && blank_cut_halves(room, length, startsInside) > 0)
    value.flaw = ValueFlaw::CutCharacter;
  return value;
}

FieldValue read_national_field(const unsigned char* bytes, int length, char* room) {
  bring_into_room(bytes, length, room);
  std::string utf8;
  NationalReading converted = national_text(room, length, &utf8);
  FieldValue value = text_value(room, converted.length);
  value.flaw = converted.flaw;
  char* unicode = room + kFieldBufferSize;  // at most 3 bytes for each 2 of the field, and 4 for each 4
  std::memcpy(unicode, utf8.c_str(), utf8.size() + 1);
  value.unicode = unicode;
  return value;
}

void keep_own_digits(FieldValue& value, const DecimalNumber& number, char* room) {
  if (number.count <= kDoubleDigits) return;
  char* digits = room + kFieldBufferSize;
  std::memcpy(digits, number.digits, static_cast<size_t>(number.count));
  value.digits = std::string_view(digits, static_cast<size_t>(number.count));
  value.digitsExponent = number.exponent;
}

namespace {

// The most decimals whose value the "%f" text keeps.
constexpr int kFixedDecimals = 6;

bool beyond_six_decimals(uint8_t decimals) { return decimals != kNoDecimals && decimals > kFixedDecimals; }

// What a double cannot say of a number: the value of more than six decimals
// is the double nearest to its own digits, and a value of more than 15
// significant digits keeps them (after kFieldBufferSize bytes of the room).
FieldValue with_own_digits(FieldValue value, const DecimalNumber& number, uint8_t decimals, char* room) {
  if (beyond_six_decimals(decimals)) {
    value.kind = ValueKind::Number;
    value.number = nearest_number(number);
    value.text = nullptr;
    value.length = 0;
  }
  keep_own_digits(value, number, room);
  return value;
}

// The value of a number field of blanks: 0, read as its bytes read, and
// counted.
FieldValue blank_number(FieldValue value) {
  value.flaw = ValueFlaw::BlankNumber;
  return value;
}

// An N text that is no number: the text itself, a zero byte made a blank,
// as the label of number bytes that are no number.
FieldValue unreadable_text(const unsigned char* bytes, int length, char* room) {
  FieldValue value = read_jis8_field(bytes, length, room);
  value.flaw = ValueFlaw::UnreadableNumber;
  return value;
}

// An N field that follows the reading rules.
FieldValue jis_number(const unsigned char* bytes, int length, uint8_t decimals, char* room) {
  FieldValue value;
  DecimalDigits digits;
  if (jis_digits(bytes, length, digits) && number_of_digits(digits, decimals, value)) return value;
  bring_into_room(bytes, length, room);
  room[length] = '\0';
  // The own digits are read before the "%f" text takes the room.
  DecimalNumber number;
  bool ownDigits = (beyond_six_decimals(decimals) || length > kDoubleDigits) &&
                   jis_decimal(reinterpret_cast<const unsigned char*>(room), length, decimals, number);
  value = number_of_value(jis_number_value(room, decimals), room);
  return ownDigits ? with_own_digits(value, number, decimals, room) : value;
}

// A zoned field that follows the reading rules.
FieldValue zoned_number(const unsigned char* bytes, int length, uint8_t decimals, char* room) {
  FieldValue value;
  DecimalDigits digits;
  if (!beyond_six_decimals(decimals) && zoned_digits(bytes, length, digits) &&
      number_of_digits(digits, decimals, value))
    return value;
  if (!beyond_six_decimals(decimals) && length <= kDoubleDigits)
    return number_of_value(zoned_value(bytes, length, decimals), room);
  DecimalNumber number;  // read before the "%f" text may take the room the bytes lie in
  zoned_decimal(bytes, length, decimals, number);
  value = number_of_value(zoned_value(bytes, length, decimals), room);
  return with_own_digits(value, number, decimals, room);
}

// The digits of every byte, made at compile time so that the common fields'
// loops look each byte up once: a zoned digit (zone F or 3, digit 0-9) and
// a packed byte's two digits as a number 0-99; kNoDigit for any other byte.
constexpr uint8_t kNoDigit = 0xFF;

struct ByteDigits {
  uint8_t of[256];
};

constexpr ByteDigits make_zoned_digits() {
  ByteDigits digits{};
  for (int byte = 0; byte < 256; ++byte) {
    int zone = byte >> 4;
    int digit = byte & 0x0F;
    digits.of[byte] = (zone == 0xF || zone == 0x3) && digit <= 9 ? static_cast<uint8_t>(digit) : kNoDigit;
  }
  return digits;
}

constexpr ByteDigits make_packed_pairs() {
  ByteDigits pairs{};
  for (int byte = 0; byte < 256; ++byte) {
    int high = byte >> 4;
    int low = byte & 0x0F;
    pairs.of[byte] = high <= 9 && low <= 9 ? static_cast<uint8_t>(10 * high + low) : kNoDigit;
  }
  return pairs;
}

constexpr ByteDigits kZonedDigits = make_zoned_digits();
constexpr ByteDigits kPackedPairs = make_packed_pairs();

// The common zoned field, checked and read in one pass: at most 15 bytes,
// each a digit of zone F or 3, the last of zone F, 3 or a sign. Such a field
// reads as a number (number_reading) of the digits zoned_digits gathers;
// false for any other field, which the reading rules then decide.
bool plain_zoned_digits(const unsigned char* bytes, int length, DecimalDigits& digits) {
  if (length < 1 || length > 15) return false;
  uint64_t magnitude = 0;
  for (int i = 0; i < length - 1; ++i) {
    uint8_t digit = kZonedDigits.of[bytes[i]];
    if (digit == kNoDigit) return false;
    magnitude = 10 * magnitude + digit;
  }
  unsigned zone = bytes[length - 1] >> 4;
  unsigned digit = bytes[length - 1] & 0x0Fu;
  if (digit > 9 || (zone < 0xA && zone != 0x3)) return false;
  digits = {10 * magnitude + digit, zone == 0xD};
  return true;
}

// The common packed field, checked and read in one pass: at most 8 bytes of
// digit nibbles and a last nibble that is a sign, as number_reading reads a
// number; the digits packed_digits gathers. False for any other field.
bool plain_packed_digits(const unsigned char* bytes, int length, DecimalDigits& digits) {
  if (length < 1 || length > 8) return false;
  uint64_t magnitude = 0;
  for (int i = 0; i < length - 1; ++i) {
    uint8_t pair = kPackedPairs.of[bytes[i]];
    if (pair == kNoDigit) return false;
    magnitude = 100 * magnitude + pair;
  }
  unsigned high = bytes[length - 1] >> 4;
  unsigned sign = bytes[length - 1] & 0x0Fu;
  if (high > 9 || sign <= 9) return false;
  digits = {10 * magnitude + high, sign == 0xD || sign == 0xB};
  return true;
}

// The common N field, checked and read in one pass: blanks, an optional sign
// and 1 to 15 digits that end the field, which number_reading reads as a
// number of the digits jis_digits gathers. False for any other field.
bool plain_jis_digits(const unsigned char* bytes, int length, DecimalDigits& digits) {
  DecimalDigits leading;
  if (leading_jis_digits(bytes, length, leading) != length) return false;
  digits = leading;
  return true;
}

// A number text that is no plain run of digits, of the given form: an
// edited one is read through its plain form; one with a decimal point is
// scaled by decimals all the same, and counted.
FieldValue text_number(const unsigned char* text, int length, const NumberTextForm& form, uint8_t decimals,
                       bool currency, char* room) {
  char plain[kFieldBufferSize];
  if (form.edited) {
    length = plain_number_text(text, length, currency, plain);
    text = reinterpret_cast<const unsigned char*>(plain);
  }
  FieldValue value = jis_number(text, length, decimals, room);
  if (form.reading == NumberReading::Blank) return blank_number(value);
  if (form.hasPoint && decimals != kNoDecimals && decimals > 0) value.flaw = ValueFlaw::PointAndDecimals;
  return value;
}

}  // namespace

namespace {

// An N text, or the JIS8 text of an R field (currency: a currency sign may
// stand before the digits), read by the rules: plain digits at once, any
// other text by its form. False for a text that is no number.
bool number_text_field(const unsigned char* text, int length, uint8_t decimals, bool currency, char* room,
                       FieldValue& value) {
  DecimalDigits digits;
  if (plain_jis_digits(text, length, digits) && number_of_digits(digits, decimals, value)) return true;
  NumberTextForm form = number_text_form(text, length, currency);
  if (form.reading == NumberReading::Unreadable) return false;
  value = text_number(text, length, form, decimals, currency, room);
  return true;
}

}  // namespace

// The readers return the one value they build (every return the same
// object, which the caller's then is: no copy) on their common path.

FieldValue read_jis_number_field(const unsigned char* bytes, int length, uint8_t decimals, char* room) {
  FieldValue value;
  if (!number_text_field(bytes, length, decimals, false, room, value)) value = unreadable_text(bytes, length, room);
  return value;
}

FieldValue read_edited_field(const unsigned char* bytes, int length, uint8_t decimals, char* room) {
  char text[kFieldBufferSize];
  ebcdic_to_jis_copy(bytes, text, length);  // a byte without a character is a blank, no digit or sign
  FieldValue value;
  if (number_text_field(reinterpret_cast<const unsigned char*>(text), length, decimals, true, room, value))
    return value;
  return unreadable_field(bytes, length, room);
}

namespace {

// A zoned field that is not the common one, by the reading rules.
FieldValue zoned_field_by_rules(const unsigned char* bytes, int length, uint8_t decimals, char* room) {
  switch (number_reading('Z', bytes, length)) {
    case NumberReading::Unreadable: return unreadable_field(bytes, length, room);
    case NumberReading::Blank: return blank_number(zoned_number(bytes, length, decimals, room));
    case NumberReading::Number: break;
  }
  return zoned_number(bytes, length, decimals, room);
}

// A packed field that is not the common one.
FieldValue packed_field_by_rules(const unsigned char* bytes, int length, uint8_t decimals, char* room) {
  FieldValue value;
  DecimalDigits digits;
  if (is_unreadable_number('P', bytes, length)) return unreadable_field(bytes, length, room);
  if (!beyond_six_decimals(decimals) && packed_digits(bytes, length, digits) &&
      number_of_digits(digits, decimals, value))
    return value;
  if (!beyond_six_decimals(decimals) && 2 * length - 1 <= kDoubleDigits)
    return number_of_value(packed_value(bytes, length, decimals), room);
  DecimalNumber number;  // read before the "%f" text may take the room the bytes lie in
  packed_decimal(bytes, length, decimals, number);
  value = number_of_value(packed_value(bytes, length, decimals), room);
  return with_own_digits(value, number, decimals, room);
}

// A zoned or packed field: the common one (plainDigits, at most six
// decimals) read at once, any other byRules.
template <bool plainDigits(const unsigned char*, int, DecimalDigits&),
          FieldValue byRules(const unsigned char*, int, uint8_t, char*)>
FieldValue decimal_field(const unsigned char* bytes, int length, uint8_t decimals, char* room) {
  FieldValue value;
  DecimalDigits digits;
  if (beyond_six_decimals(decimals) || !plainDigits(bytes, length, digits) ||
      !number_of_digits(digits, decimals, value))
    value = byRules(bytes, length, decimals, room);
  return value;
}

}  // namespace

FieldValue read_zoned_field(const unsigned char* bytes, int length, uint8_t decimals, char* room) {
  return decimal_field<plain_zoned_digits, zoned_field_by_rules>(bytes, length, decimals, room);
}

FieldValue read_packed_field(const unsigned char* bytes, int length, uint8_t decimals, char* room) {
  return decimal_field<plain_packed_digits, packed_field_by_rules>(bytes, length, decimals, room);
}

FieldValue read_binary_field(const unsigned char* bytes, int length, uint8_t decimals, bool isSigned, char* room) {
  constexpr int kFewestLongBytes = 7;  // 2^56 has 17 digits; 6 bytes hold at most 15
  if (!beyond_six_decimals(decimals) && length < kFewestLongBytes)
    return number_of_value(binary_value(bytes, length, decimals, isSigned), room);
  bool negative = false;
  uint64_t magnitude = binary_magnitude(bytes, length, isSigned, negative);
  DecimalNumber number;  // read before the "%f" text may take the room the bytes lie in
  whole_decimal(magnitude, negative, decimals, number);
  FieldValue value = number_of_value(binary_value(bytes, length, decimals, isSigned), room);
  return with_own_digits(value, number, decimals, room);
}

FieldValue unreadable_field(const unsigned char* bytes, int length, char* room) {
  length = std::clamp(length, 0, static_cast<int>(kFieldBufferSize) - 1);
  unsigned char raw[kFieldBufferSize];
  std::memcpy(raw, bytes, static_cast<size_t>(length));  // the bytes may lie in the room
  FieldValue value = text_value(room, write_unreadable_text(raw, length, room));
  value.flaw = ValueFlaw::UnreadableNumber;
  return value;
}

void report_unknown_type(char typeLetter) {
  unsigned code = static_cast<unsigned char>(typeLetter);
  SAY("エラー：function(convert())で未定義のtype[ %c :%Xx ]があります\n", typeLetter, code);
}
