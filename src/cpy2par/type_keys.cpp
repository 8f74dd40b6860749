/*
 * Turns a level-88 value into the exact bytes a record holds in its type field. condition_key
 * first refuses fields and values that no single key can stand for, then value_text builds the
 * characters at the full field length, and finally each character is mapped through
 * invariant_ebcdic unless the text is raw or ASCII is wanted. Every refusal goes through fail,
 * which leaves the reason in note for the caller. hexadecimal_text works apart from this and only
 * shows bytes as hex digits.
 */
#include "cpy2par/type_keys.h"

#include <cctype>
#include <cstring>

#include "cpy2par/copybook_tokens.h"

namespace {

constexpr size_t kMaxKeyBytes = 20;

// The EBCDIC code of the characters every EBCDIC code page (the kana one
// and the Latin ones alike) puts in the same place; 0 for any other.
unsigned char invariant_ebcdic(char c) {
  // Each row is a run of consecutive codes starting at the matching kRowStarts entry, so 'T',
  // second in its row, gives E2 + 1 = E3.
  static const char* const kRows[] = {"ABCDEFGHI", "JKLMNOPQR", "STUVWXYZ", "0123456789"};
  static const unsigned char kRowStarts[] = {0xC1, 0xD1, 0xE2, 0xF0};
  for (int row = 0; row < 4; ++row) {
    const char* at = std::strchr(kRows[row], c);
    // strchr also finds the terminator of a string, so a NUL must be ruled out here and again for
    // the signs.
    if (c != '\0' && at) return static_cast<unsigned char>(kRowStarts[row] + (at - kRows[row]));
  }
  static const char kSigns[] = " .<(+&*);-/,%_>?:'=\"";
  // Parallel to kSigns by position: a sign added to one must be added at the same index in the
  // other.
  static const unsigned char kSignCodes[] = {0x40, 0x4B, 0x4C, 0x4D, 0x4E, 0x50, 0x5C, 0x5D, 0x5E, 0x60,
                                             0x61, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F, 0x7A, 0x7D, 0x7E, 0x7F};
  const char* sign = std::strchr(kSigns, c);
  return c != '\0' && sign ? kSignCodes[sign - kSigns] : 0;
}

// Zoned digits (Z), or ASCII digits (N), one a byte; an edited picture's
// text is keyed as the text it is.
bool is_digits_field(const LaidField& field) { return (field.letter == 'Z' || field.letter == 'N') && !field.edited; }

// Returns false so that a caller can set the reason and leave in one statement.
bool fail(std::string& note, const std::string& why) {
  note = why;
  return false;
}

// A literal's text: between its quotes, a doubled quote once.
std::string literal_text(const std::string& literal, size_t open) {
  char quote = literal[open];
  std::string text;
  for (size_t at = open + 1; at + 1 < literal.size(); ++at) {
    text += literal[at];
    // Skips the second quote of a doubled pair, so 'IT''S' gives IT'S.
    if (literal[at] == quote) ++at;
  }
  return text;
}

bool hex_bytes(const std::string& digits, std::string& bytes) {
  if (digits.size() % 2 != 0) return false;
  for (size_t at = 0; at < digits.size(); at += 2) {
    // Both digits are tested before stoi, which would otherwise stop quietly at a bad second one
    // and read "1G" as 1.
    if (!std::isxdigit(static_cast<unsigned char>(digits[at])) ||
        !std::isxdigit(static_cast<unsigned char>(digits[at + 1])))
      return false;
    bytes += static_cast<char>(std::stoi(digits.substr(at, 2), nullptr, 16));
  }
  return true;
}

// A figurative constant's character, or 0 when word is none.
bool figurative(const std::string& word, char& c) {
  std::string upper = upper_word(word);
  if (upper == "SPACE" || upper == "SPACES")
    c = ' ';
  else if (upper == "ZERO" || upper == "ZEROS" || upper == "ZEROES")
    c = '0';
  else if (upper == "QUOTE" || upper == "QUOTES")
    c = '"';
  else if (upper == "LOW-VALUE" || upper == "LOW-VALUES")
    c = '\x01';
  else if (upper == "HIGH-VALUE" || upper == "HIGH-VALUES")
    c = '\x02';
  else
    return false;
  return true;
}

// The characters of the value, as long as the field; raw is set for bytes
// that need no code (X'..', LOW-VALUE and HIGH-VALUE).
bool value_text(const LaidField& field, const ConditionValue& value, std::string& text, bool& raw, std::string& note) {
  const std::string& token = value.first.text;
  size_t length = static_cast<size_t>(field.length);
  char fill = 0;
  raw = false;
  if (value.first.kind == Token::Literal) {
    // Whatever stands before the opening quote is the literal's prefix: none for plain text, X for
    // hexadecimal.
    size_t open = token.find_first_of("'\"");
    std::string prefix = upper_word(token.substr(0, open));
    if (prefix == "X") {
      raw = true;
      if (!hex_bytes(literal_text(token, open), text)) return fail(note, "a hexadecimal literal that is not one");
    } else if (prefix.empty()) {
      text = literal_text(token, open);
    } else {
      return fail(note, "a literal of kind " + prefix);
    }
    if (is_digits_field(field) && !raw) return fail(note, "a text value of a number field");
  } else if (figurative(token, fill)) {
    raw = fill == '\x01' || fill == '\x02';
    // A figurative constant fills the whole field, so SPACE in a three-byte field is three blanks.
    text.assign(length, raw ? (fill == '\x01' ? '\0' : '\xFF') : fill);
  } else if (token.find_first_not_of("0123456789") == std::string::npos) {
    if (!is_digits_field(field)) return fail(note, "a number value of a text field");
    if (token.size() > length) return fail(note, "a value longer than its field");
    // Right-aligned with leading zeros: 7 in a three-digit field becomes 007. A token with a sign
    // or a decimal point does not get here, as it is not all digits.
    text = std::string(length - token.size(), '0') + token;
  } else {
    return fail(note, "a value of no kind a key can hold");
  }
  // ALL repeats the text and cuts it at the field's end: 'AB' in five bytes grows to ABABAB and
  // becomes ABABA. An empty text is kept out, because the loop would never end.
  if (value.all && !text.empty()) {
    std::string unit = text;
    while (text.size() < length) text += unit;
    text.resize(length);
  }
  if (text.size() > length) return fail(note, "a value longer than its field");
  // Raw bytes must fill the field exactly, since the blank added below is a character still to be
  // encoded, not a byte of the key.
  if (raw && text.size() < length) return fail(note, "hexadecimal bytes shorter than their field");
  text.resize(length, ' ');
  return true;
}

}  // namespace

std::string hexadecimal_text(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (char byte : bytes) {
    text += kDigits[static_cast<unsigned char>(byte) >> 4];
    text += kDigits[static_cast<unsigned char>(byte) & 0x0F];
  }
  return text;
}

bool condition_key(const LaidField& field, const ConditionValue& value, bool ascii, std::string& bytes,
                   std::string& note) {
  bytes.clear();
  if (value.range) return fail(note, "a range of values (THRU) is no one key");
  bool text = field.letter == 'E' || field.letter == 'K' || field.edited;
  if (!text && !is_digits_field(field)) return fail(note, std::string("a type field of letter ") + field.letter);
  if (is_digits_field(field) && field.isSigned) return fail(note, "a signed number may hold its sign as C or F");
  if (field.pointRight > 0 || field.pastDigits) return fail(note, "a number scaled by P positions");
  // Checked before value_text, which sizes its fills by this length.
  if (static_cast<size_t>(field.length) > kMaxKeyBytes) return fail(note, "a type field over the 20 bytes of a key");
  std::string characters;
  bool raw = false;
  if (!value_text(field, value, characters, raw, note)) return false;
  // Raw bytes skip the table, which has no code for a 00 byte and would refuse LOW-VALUE.
  if (raw || ascii) {
    bytes = characters;
    return true;
  }
  // The text D1 becomes C4 F1, while a lowercase letter, being in no row, refuses the whole key.
  for (char c : characters) {
    unsigned char code = invariant_ebcdic(c);
    if (code == 0) return fail(note, std::string("the character '") + c + "' has no EBCDIC code common to all hosts");
    bytes += static_cast<char>(code);
  }
  return true;
}
