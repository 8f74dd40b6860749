/*
 * Computes a field's expected text and flaw by one direct route per type letter, working in a
 * local buffer whose contents become the text. plain_reading picks the conversion and, for a
 * readable number, takes the double from plain_number_value. value_text brings a FieldValue to the
 * same text form, so the two can be compared.
 */
#include "support/plain_reading.h"

#include <algorithm>
#include <cstring>

#include "convert/ebcdic_table.h"
#include "convert/jef_kanji.h"
#include "convert/unreadable_number.h"

double plain_number_value(char typeLetter, const std::string& bytes, uint8_t decimals) {
  const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
  int length = static_cast<int>(bytes.size());
  switch (typeLetter) {
    // Cuts the text at its first NUL, so "12", NUL, "3" is read as "12".
    case 'N': return jis_number_value(std::string(bytes.c_str(), std::strlen(bytes.c_str())).c_str(), decimals);
    case 'Z': return zoned_value(at, length, decimals);
    case 'P': return packed_value(at, length, decimals);
    case 'B':
    case 'U': return binary_value(at, length, decimals, typeLetter == 'B');
    default: return 0.0;
  }
}

PlainReading plain_reading(char typeLetter, const std::string& bytes, uint8_t decimals, const TextTables& tables) {
  char buffer[kFieldBufferSize] = {};
  int length = static_cast<int>(bytes.size());
  // The copy checks no bounds: bytes must be shorter than the buffer, whose zero fill then ends
  // the text.
  std::memcpy(buffer, bytes.data(), bytes.size());
  const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
  int marks = 0;
  PlainReading plain;
  // A host code page takes precedence: with one set, E and J never reach the branches below.
  if (tables.codePage && (typeLetter == 'E' || typeLetter == 'J')) {
    host_to_cp932(*tables.codePage, typeLetter == 'J', buffer, length, static_cast<int>(kFieldBufferSize), marks);
  } else if (typeLetter == 'E') {
    int noCharacter = 0;
    ebcdic_to_jis(buffer, length, noCharacter);
    if (noCharacter > 0) plain.flaw = ValueFlaw::UnassignedEbcdic;
  } else if (typeLetter == 'J') {
    jef_to_sjis(buffer, length, tables.gaiji, &marks);
  } else if (typeLetter == 'K') {
    // A NUL left in place would end the text early when it is assigned from buffer.
    std::replace(buffer, buffer + length, '\0', ' ');
  } else if (NumberReading reading = number_reading(typeLetter, at, length); reading == NumberReading::Unreadable) {
    if (typeLetter == 'N') {
      std::replace(buffer, buffer + length, '\0', ' ');  // an N text that is no number shows itself
    } else {
      write_unreadable_text(at, length, buffer);
    }
    plain.flaw = ValueFlaw::UnreadableNumber;
  } else {
    // Blank numbers come here as well, so they keep a printed value beside their flaw.
    write_fixed_text(plain_number_value(typeLetter, bytes, decimals), buffer, sizeof buffer);
    if (reading == NumberReading::Blank) plain.flaw = ValueFlaw::BlankNumber;
  }
  if (marks > 0) plain.flaw = ValueFlaw::UnmappedKanji;
  plain.text = buffer;
  return plain;
}

std::string value_text(const FieldValue& value) {
  if (value.kind != ValueKind::Number) return value.text;
  char text[kFieldBufferSize];
  write_fixed_text(value.number.value, text, sizeof text);
  return text;
}
