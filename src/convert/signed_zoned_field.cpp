// Zoned decimals whose sign is not in the last byte's zone (M, T, Y).
#include "convert/field_value.h"

#include <algorithm>
#include <cstring>

#include "convert/unreadable_number.h"

// Each form is turned into the zoned field of the same value (the sign in
// the last byte's zone) and read by the zoned reader; what is no number
// shows the field's own bytes.

namespace {

bool is_filler(unsigned char byte) { return byte == 0x40 || byte == 0x20 || byte == 0x00; }

// Blanks or low-values, one kind throughout: the blank number.
bool is_blank_field(const unsigned char* bytes, int length) {
  return length > 0 && is_filler(bytes[0]) &&
         std::all_of(bytes, bytes + length, [&](unsigned char b) { return b == bytes[0]; });
}

// A digit without a sign: zone F or 3.
bool is_unsigned_digit(unsigned char byte) { return ((byte >> 4) == 0xF || (byte >> 4) == 0x3) && (byte & 0x0F) <= 9; }

// 1 for a plus sign, -1 for a minus sign, 0 for any other byte.
int sign_of(unsigned char byte) {
  if (byte == 0x4E || byte == 0x2B) return 1;
  if (byte == 0x60 || byte == 0x2D) return -1;
  return 0;
}

// Reads the zoned image of the field, or the field's bytes as unreadable
// when the image is no number.
FieldValue read_image(const unsigned char* image, int digits, const unsigned char* bytes, int length, uint8_t decimals,
                      char* room) {
  if (number_reading('Z', image, digits) != NumberReading::Number) return unreadable_field(bytes, length, room);
  return read_zoned_field(image, digits, decimals, room);
}

}  // namespace

FieldValue read_separate_sign_field(const unsigned char* bytes, int length, uint8_t decimals, bool signLeads,
                                    char* room) {
  if (is_blank_field(bytes, length)) return read_zoned_field(bytes, length, decimals, room);
  int digits = length - 1;
  const unsigned char* first = signLeads ? bytes + 1 : bytes;
  int sign = length < 2 ? 0 : sign_of(signLeads ? bytes[0] : bytes[digits]);
  if (sign == 0 || !is_unsigned_digit(first[digits - 1])) return unreadable_field(bytes, length, room);
  unsigned char image[kMaxFieldLength];
  std::memcpy(image, first, static_cast<size_t>(digits));
  if (sign < 0) image[digits - 1] = static_cast<unsigned char>(0xD0 | (image[digits - 1] & 0x0F));
  return read_image(image, digits, bytes, length, decimals, room);
}

FieldValue read_leading_sign_field(const unsigned char* bytes, int length, uint8_t decimals, char* room) {
  if (is_blank_field(bytes, length)) return read_zoned_field(bytes, length, decimals, room);
  if (length < 1) return unreadable_field(bytes, length, room);
  unsigned zone = bytes[0] >> 4;
  bool signZone = zone >= 0xA || zone == 0x3;
  bool lastUnsigned = length == 1 || is_unsigned_digit(bytes[length - 1]);
  if (!signZone || (bytes[0] & 0x0F) > 9 || !lastUnsigned) return unreadable_field(bytes, length, room);
  unsigned char image[kMaxFieldLength];
  std::memcpy(image, bytes, static_cast<size_t>(length));
  image[0] = static_cast<unsigned char>(0xF0 | (image[0] & 0x0F));
  if (zone == 0xD) image[length - 1] = static_cast<unsigned char>(0xD0 | (image[length - 1] & 0x0F));
  return read_image(image, length, bytes, length, decimals, room);
}
