// The plain reading of a field, the oracle of the field readers: the bytes
// converted in place as text, or a number's value as a double printed as
// its "%f" text, without any of the readers' shortcuts.
#pragma once

#include <cstdint>
#include <string>

#include "convert/field_value.h"
#include "convert/unreadable_number.h"

// A field's plain reading: its text (a number's "%f" text, the hexadecimal
// text of Z or P bytes that are no number, an N text that is no number as it
// stands) and what it stands in for.
struct PlainReading {
  std::string text;
  ValueFlaw flaw = ValueFlaw::None;
};

// A number text as the rules read it, modelled apart from the readers: its
// reading, and for a number its plain text (a minus sign when negative, the
// digits without grouping commas) and whether it holds a point.
struct PlainNumberText {
  NumberReading reading = NumberReading::Number;
  std::string text;
  bool hasPoint = false;
};

// The plain text of an N text (currency false) or of an R field's JIS8
// text (currency true: a $ or yen sign may stand before the digits).
PlainNumberText plain_number_text_of(const std::string& bytes, bool currency);

// The value of an N, Z, P, B or U field of length bytes as a double (0.0 for
// any other letter); of an N text that is no number, the number at its start.
double plain_number_value(char typeLetter, const std::string& bytes, uint8_t decimals);

// The plain reading of a field of every type but S (R: its JIS8 text read
// as an N text with a currency sign).
PlainReading plain_reading(char typeLetter, const std::string& bytes, uint8_t decimals, const TextTables& tables);

// The reading of a FieldValue as text: its text, or for a Number the "%f"
// text of its value.
std::string value_text(const FieldValue& value);
