/*
 * Makes files of random fixed-length records whose layout is known, and scores the layout guess
 * against it. generate_file plans the fields once and then fills every record from those plans,
 * each field by the filler for its letter. measure_guess guesses the record length from the joined
 * bytes and the fields from a sample of records, and counts the hits in a GuessTally. All
 * randomness comes from the generator passed in, so adding or reordering a draw changes what a
 * given seed produces.
 */
#include "guess/layout_generator.h"

#include <algorithm>

#include "guess/layout_guess.h"
#include "guess/record_shape.h"

namespace {

using Rng = std::mt19937_64;

// Both bounds are included, so an index needs size - 1 as its upper one.
int uniform(Rng& rng, int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }
bool chance(Rng& rng, double p) { return std::bernoulli_distribution(p)(rng); }

// EBCDIC upper-case letters and half-width katakana (of the kana code page).
const std::string kEbcdicLetters =
    "\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xE2\xE3"
    "\xE4\xE5\xE6\xE7\xE8\xE9";
const std::string kEbcdicKana =
    "\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8C\x8D\x8E\x8F\x90\x91\x92\x93\x94\x95\x96"
    "\x97\x98\x99\x9A\x9D\x9E\x9F\xA2\xA3\xA4\xA5\xA6\xA7\xA8\xA9\xAA\xAC\xAD\xAE\xAF"
    "\xBA\xBB\xBC\xBD\xBE\xBF\x41\x42\x43\x44\x45\x46\x47\x48\x49\x51\x52\x53";

// Words of `alphabet` separated by one blank, as long as `length` at most.
std::string words(Rng& rng, const std::string& alphabet, int length, char blank) {
  std::string text;
  while (static_cast<int>(text.size()) < length) {
    if (!text.empty()) text += blank;
    int word = uniform(rng, 2, 8);
    for (int i = 0; i < word; ++i) text += alphabet[static_cast<size_t>(uniform(rng, 0, int(alphabet.size()) - 1))];
  }
  // The loop runs past the length by up to a word, and this cuts the text back to it exactly.
  text.resize(static_cast<size_t>(length));
  // The cut can fall right behind a separator. A letter takes the blank's place, so that the value
  // does not end in what looks like padding.
  if (!text.empty() && text.back() == blank) text.back() = alphabet[0];
  return text;
}

// A text field's own filling: most values shorter than the field.
int text_length(Rng& rng, int width) { return uniform(rng, 0, 9) == 0 ? width : uniform(rng, 1, width); }

std::string ebcdic_text(Rng& rng, int width, bool kana) {
  std::string text = words(rng, kana ? kEbcdicKana : kEbcdicLetters, text_length(rng, width), '\x40');
  return text + std::string(static_cast<size_t>(width) - text.size(), '\x40');
}

// Fills the field with two-byte characters and pads it with 0x40. The width must be at least 2,
// and plan_field gives even widths from 4 up.
std::string jef_text(Rng& rng, int width) {
  int pairs = text_length(rng, width / 2);
  std::string text;
  for (int i = 0; i < pairs; ++i) {
    text += static_cast<char>(uniform(rng, 0xB0, 0xCF));
    text += static_cast<char>(uniform(rng, 0xA1, 0xFE));
  }
  return text + std::string(static_cast<size_t>(width) - text.size(), '\x40');
}

enum class Jis8Text { Ascii, Kana, Kanji };

std::string jis8_text(Rng& rng, int width, Jis8Text form) {
  std::string text;
  int length = text_length(rng, width);
  if (form == Jis8Text::Ascii) {
    text = words(rng, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-.", length, ' ');
  } else if (form == Jis8Text::Kana) {
    std::string kana;
    for (int c = 0xA6; c <= 0xDD; ++c) kana += static_cast<char>(c);
    text = words(rng, kana, length, ' ');
  } else {
    // An odd length loses its last byte, so no character is cut in half: 5 gives two characters,
    // and 1 leaves the field blank.
    for (int i = 0; i + 1 < length; i += 2) {
      text += static_cast<char>(uniform(rng, 0x88, 0x9F));
      text += static_cast<char>(uniform(rng, 0x40, 0x7E));
    }
  }
  return text + std::string(static_cast<size_t>(width) - text.size(), ' ');
}

// The digits of a value of at most `most` digits, of a size that varies
// from record to record.
std::string digits(Rng& rng, int most, int width) {
  // most must not exceed width, or the count of leading zeros below would wrap round.
  int count = uniform(rng, 1, most);
  std::string text(static_cast<size_t>(width - count), '0');
  // The first digit is 1 to 9, so the value has exactly count digits and is never zero: width 5
  // and count 2 can give 00047.
  text += static_cast<char>('1' + uniform(rng, 0, 8));
  for (int i = 1; i < count; ++i) text += static_cast<char>('0' + uniform(rng, 0, 9));
  return text;
}

std::string zoned(Rng& rng, int width, int most, bool isSigned) {
  std::string text = digits(rng, most, width);
  for (char& c : text) c = static_cast<char>(0xF0 | (c - '0'));
  // The sign takes the zone of the last byte: 047 becomes F0 F4 C7, or F0 F4 D7 when negative.
  // Unsigned values keep F there.
  if (isSigned) text.back() = static_cast<char>((chance(rng, 0.2) ? 0xD0 : 0xC0) | (text.back() & 0x0F));
  return text;
}

std::string packed(Rng& rng, int width, int most, bool isSigned) {
  // Two digits go into each byte except the last, which holds one digit and the sign: with width
  // 2, 047 becomes 04 7C.
  std::string number = digits(rng, most, 2 * width - 1);
  int sign = isSigned ? (chance(rng, 0.2) ? 0xD : 0xC) : 0xF;
  std::string bytes;
  for (int i = 0; i < width; ++i) {
    int high = number[static_cast<size_t>(2 * i)] - '0';
    int low = i + 1 < width ? number[static_cast<size_t>(2 * i + 1)] - '0' : sign;
    bytes += static_cast<char>(high << 4 | low);
  }
  return bytes;
}

std::string ascii_number(Rng& rng, int width, int most, bool blanks) {
  std::string text = digits(rng, most, width);
  // Turns leading zeros into blanks up to the first other digit, so 00047 becomes three blanks and
  // 47. The last place is never blanked.
  for (size_t i = 0; blanks && i + 1 < text.size() && text[i] == '0'; ++i) text[i] = ' ';
  return text;
}

std::string binary(Rng& rng, int width, int mostBits, bool isSigned) {
  int bits = uniform(rng, 1, mostBits);
  // The upper bound is 2^bits - 1, for example 4 * 2 - 1 = 7 for 3 bits. Written this way, even 64
  // bits would not shift by the full width of the type.
  uint64_t value = std::uniform_int_distribution<uint64_t>(0, (uint64_t{1} << (bits - 1)) * 2 - 1)(rng);
  // Two's complement negation. plan_field allows at most 8 * width - 1 bits, which leaves the top
  // bit free for the sign.
  if (isSigned && chance(rng, 0.2)) value = ~value + 1;
  std::string bytes;
  // The most significant byte goes first.
  for (int i = width - 1; i >= 0; --i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
  return bytes;
}

// One field's kind, width and the shape of its values.
struct FieldPlan {
  char letter;
  int width;
  int most;  // digits (bits for B) of the largest value
  bool isSigned;
  int form;  // K: ascii, kana or kanji; E: letters or kana; N: zeros or blanks
};

FieldPlan plan_field(Rng& rng) {
  // A letter is as likely as it is often listed: E comes up in 5 of 21 draws, B in 2.
  static const char kLetters[] = {'E', 'E', 'E', 'E', 'E', 'Z', 'Z', 'Z', 'Z', 'P', 'P',
                                  'P', 'K', 'K', 'K', 'J', 'J', 'N', 'N', 'B', 'B'};
  // The sign is drawn for every letter, also for those whose filler does not use it.
  FieldPlan plan{kLetters[uniform(rng, 0, int(sizeof kLetters) - 1)], 0, 0, chance(rng, 0.5), 0};
  switch (plan.letter) {
    case 'E':
      plan.width = chance(rng, 0.2) ? uniform(rng, 1, 4) : uniform(rng, 5, 30);
      plan.form = uniform(rng, 0, 1);
      break;
    case 'J': plan.width = 2 * uniform(rng, 2, 20); break;
    case 'K':
      plan.width = uniform(rng, 4, 40);
      plan.form = uniform(rng, 0, 2);
      break;
    case 'N':
      plan.width = uniform(rng, 2, 12);
      plan.form = chance(rng, 0.25);
      break;
    case 'Z': plan.width = uniform(rng, 2, 12); break;
    case 'P': plan.width = uniform(rng, 2, 8); break;
    case 'B': plan.width = std::vector<int>{2, 4, 4, 8}[static_cast<size_t>(uniform(rng, 0, 3))]; break;
  }
  // The most a field can hold: digits for P without the sign's half byte, bits for B without the
  // sign bit, otherwise one digit per byte.
  int capacity = plan.letter == 'P' ? 2 * plan.width - 1 : plan.letter == 'B' ? 8 * plan.width - 1 : plan.width;
  // The largest value uses at least about two thirds of the field: a P of width 3 holds 5 digits,
  // so most is 4 or 5.
  plan.most = uniform(rng, std::max(1, capacity - capacity / 3), capacity);
  return plan;
}

std::string field_value(Rng& rng, const FieldPlan& plan) {
  switch (plan.letter) {
    case 'E':
      // Narrow E fields act as codes: one of six letters, then blanks.
      if (plan.width <= 4)
        return std::string(1, kEbcdicLetters[static_cast<size_t>(uniform(rng, 0, 5))]) +
               std::string(static_cast<size_t>(plan.width) - 1, '\x40');
      return ebcdic_text(rng, plan.width, plan.form == 1);
    case 'J': return jef_text(rng, plan.width);
    // The cast relies on Jis8Text listing its forms in the order of the numbers 0 to 2 drawn in
    // plan_field.
    case 'K': return jis8_text(rng, plan.width, static_cast<Jis8Text>(plan.form));
    case 'N': return ascii_number(rng, plan.width, plan.most, plan.form == 1);
    case 'Z': return zoned(rng, plan.width, plan.most, plan.isSigned);
    case 'P': return packed(rng, plan.width, plan.most, plan.isSigned);
    default: return binary(rng, plan.width, plan.most, plan.isSigned);
  }
}

}  // namespace

std::string GeneratedFile::bytes() const {
  std::string all;
  for (const std::string& record : records) all += record;
  return all;
}

GeneratedFile generate_file(std::mt19937_64& rng) {
  GeneratedFile file;
  std::vector<FieldPlan> plans(static_cast<size_t>(uniform(rng, 3, 16)));
  for (FieldPlan& plan : plans) {
    plan = plan_field(rng);
    // The length so far is the offset of the new field, so it must be stored before the width is
    // added: widths 4 and 3 give offsets 0 and 4 and a length of 7.
    file.fields.push_back({file.recordLength, static_cast<size_t>(plan.width), plan.letter});
    file.recordLength += static_cast<size_t>(plan.width);
  }
  int count = uniform(rng, 50, 500);
  for (int r = 0; r < count; ++r) {
    std::string record;
    for (const FieldPlan& plan : plans) record += field_value(rng, plan);
    file.records.push_back(record);
  }
  return file;
}

void GuessTally::add(const GuessTally& other) {
  files += other.files;
  lengthsFound += other.lengthsFound;
  starts += other.starts;
  startsFound += other.startsFound;
  fields += other.fields;
  typesFound += other.typesFound;
}

GuessTally measure_guess(const GeneratedFile& file) {
  GuessTally tally;
  tally.files = 1;
  std::string bytes = file.bytes();
  RecordShape shape = guess_record_shape(bytes, bytes.size());
  tally.lengthsFound = shape.format == RecordFormat::Fixed && shape.length == file.recordLength;
  RecordSample sample;
  // The sample is cut by the true record length, so a wrong length guess does not lower the scores
  // for starts and types.
  sample.records.assign(file.records.begin(), file.records.begin() + std::min<size_t>(300, file.records.size()));
  GuessedLayout layout = guess_layout(sample);
  for (const GeneratedField& field : file.fields) {
    auto found = std::find_if(layout.fields.begin(), layout.fields.end(),
                              [&](const GuessedField& guessed) { return guessed.offset == field.offset; });
    bool started = found != layout.fields.end();
    // The first field starts at 0 in any layout, so finding it earns nothing: a file of n fields
    // counts n - 1 starts but n types.
    if (field.offset > 0) {
      ++tally.starts;
      tally.startsFound += started;
    }
    ++tally.fields;
    // A type counts only where the start was found; testing that first also keeps the end iterator
    // from being dereferenced.
    tally.typesFound += started && kind_letter(found->kind) == field.letter;
  }
  return tally;
}
