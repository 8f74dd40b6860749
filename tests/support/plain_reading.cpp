#include "support/plain_reading.h"

#include <algorithm>
#include <cstring>
#include <regex>

#include "convert/ebcdic_table.h"
#include "convert/jef_kanji.h"
#include "convert/unreadable_number.h"

namespace {

// The number texts that read as one number, as regular expressions over the
// text without its blanks: a sign before the digits, or -, +, CR or DB
// after them; digits with a point and an exponent, or grouped in threes.
constexpr const char* kDigits = R"((?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?|\d{1,3}(?:,\d{3})+(?:\.\d*)?)";

const std::regex& leading_sign_form(bool currency) {
  static const std::regex plain(std::string(R"(([+-]?)()") + kDigits + ")");
  static const std::regex withCurrency(std::string(R"(([+-]?)[$\\]?()") + kDigits + ")");
  return currency ? withCurrency : plain;
}

const std::regex& trailing_sign_form(bool currency) {
  static const std::regex plain(std::string("(") + kDigits + ")(-|\\+|CR|DB)");
  static const std::regex withCurrency(std::string(R"([$\\]?()") + kDigits + ")(-|\\+|CR|DB)");
  return currency ? withCurrency : plain;
}

}  // namespace

PlainNumberText plain_number_text_of(const std::string& bytes, bool currency) {
  std::string text(bytes.c_str(), std::strlen(bytes.c_str()));  // up to a NUL
  PlainNumberText plain;
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) {
    plain.reading = NumberReading::Blank;
    return plain;
  }
  text = text.substr(first, text.find_last_not_of(" \t") + 1 - first);
  std::smatch match;
  if (std::regex_match(text, match, leading_sign_form(currency))) {
    plain.text = (match[1] == "-" ? "-" : "") + match[2].str();
  } else if (std::regex_match(text, match, trailing_sign_form(currency))) {
    bool negative = match[2] == "-" || match[2] == "CR" || match[2] == "DB";
    plain.text = (negative ? "-" : "") + match[1].str();
  } else {
    plain.reading = NumberReading::Unreadable;
  }
  plain.text.erase(std::remove(plain.text.begin(), plain.text.end(), ','), plain.text.end());
  plain.hasPoint = plain.text.find('.') != std::string::npos;
  return plain;
}

double plain_number_value(char typeLetter, const std::string& bytes, uint8_t decimals) {
  const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
  int length = static_cast<int>(bytes.size());
  switch (typeLetter) {
    case 'N': {
      // A text that is no number: what the C library reads at its start.
      PlainNumberText text = plain_number_text_of(bytes, false);
      if (text.reading == NumberReading::Number) return jis_number_value(text.text.c_str(), decimals);
      return jis_number_value(std::string(bytes.c_str(), std::strlen(bytes.c_str())).c_str(), decimals);
    }
    case 'Z': return zoned_value(at, length, decimals);
    case 'P': return packed_value(at, length, decimals);
    case 'B':
    case 'U': return binary_value(at, length, decimals, typeLetter == 'B');
    default: return 0.0;
  }
}

namespace {

// Shift-JIS text whose lead bytes without a trail byte after them are
// blanks: a character is a lead byte (81-9F, E0-FC) and a trail byte (40-7E,
// 80-FC), any other byte one of its own. True when a byte became a blank.
bool blank_lone_lead_bytes(char* text, int length) {
  auto lead = [](unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); };
  auto trail = [](unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); };
  bool blanked = false;
  for (int at = 0; at < length; ++at) {
    if (!lead(static_cast<unsigned char>(text[at]))) continue;
    if (at + 1 < length && trail(static_cast<unsigned char>(text[at + 1]))) {
      ++at;
      continue;
    }
    text[at] = ' ';
    blanked = true;
  }
  return blanked;
}

// An N field's plain reading, or an R field's from its JIS8 text: an
// unreadable N text shows itself, R bytes their hexadecimal text; a number
// text with a point is counted where decimals scale it.
void plain_text_number(char typeLetter, const std::string& bytes, uint8_t decimals, char* buffer, PlainReading& plain) {
  std::string jis = bytes;
  if (typeLetter == 'R') ebcdic_to_jis(jis.data(), static_cast<int>(jis.size()));
  PlainNumberText text = plain_number_text_of(jis, typeLetter == 'R');
  if (text.reading == NumberReading::Unreadable) {
    if (typeLetter == 'N') {
      std::replace(buffer, buffer + bytes.size(), '\0', ' ');
      blank_lone_lead_bytes(buffer, static_cast<int>(bytes.size()));
    } else {
      write_unreadable_text(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                            buffer);
    }
    plain.flaw = ValueFlaw::UnreadableNumber;
    return;
  }
  write_fixed_text(jis_number_value(text.text.c_str(), decimals), buffer, kFieldBufferSize);
  if (text.reading == NumberReading::Blank)
    plain.flaw = ValueFlaw::BlankNumber;
  else if (text.hasPoint && decimals != kNoDecimals && decimals > 0)
    plain.flaw = ValueFlaw::PointAndDecimals;
}

}  // namespace

PlainReading plain_reading(char typeLetter, const std::string& bytes, uint8_t decimals, const TextTables& tables) {
  char buffer[kFieldBufferSize] = {};
  int length = static_cast<int>(bytes.size());
  std::memcpy(buffer, bytes.data(), bytes.size());
  const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
  int marks = 0;
  PlainReading plain;
  if (tables.codePage && (typeLetter == 'E' || typeLetter == 'J')) {
    host_to_cp932(*tables.codePage, typeLetter == 'J', buffer, length, static_cast<int>(kFieldBufferSize), marks);
  } else if (typeLetter == 'E') {
    int noCharacter = 0;
    ebcdic_to_jis(buffer, length, noCharacter);
    bool control = std::any_of(bytes.begin(), bytes.end(), [](char c) {
      uint8_t jis = EbcdicTable[static_cast<unsigned char>(c)];
      return jis > 0 && jis < 0x20;
    });
    if (noCharacter > 0) plain.flaw = ValueFlaw::UnassignedEbcdic;
    else if (control)
      plain.flaw = ValueFlaw::ControlCharacter;
  } else if (typeLetter == 'J') {
    jef_to_sjis(buffer, length, tables.gaiji, &marks);
  } else if (typeLetter == 'K') {
    std::replace(buffer, buffer + length, '\0', ' ');
    if (blank_lone_lead_bytes(buffer, length)) plain.flaw = ValueFlaw::CutCharacter;
  } else if (typeLetter == 'N' || typeLetter == 'R') {
    plain_text_number(typeLetter, bytes, decimals, buffer, plain);
  } else if (NumberReading reading = number_reading(typeLetter, at, length); reading == NumberReading::Unreadable) {
    write_unreadable_text(at, length, buffer);
    plain.flaw = ValueFlaw::UnreadableNumber;
  } else {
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
