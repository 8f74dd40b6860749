// The layout guess on small samples whose right answer is plain: each kind
// alone, the boundaries that padding and signs show, bytes that never
// change, and the ruler and notes written from the guess.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "guess/guessed_ruler.h"
#include "guess/layout_guess.h"
#include "platform/cp932.h"

namespace {

using Rng = std::mt19937;

// The seed fixes the engine's output, but how the distribution maps it to numbers is up to the
// standard library. Expected results may therefore rest on a kind's range, not on the exact bytes
// drawn.
int below(Rng& rng, int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

// A zoned number of `width` digits, its value below 10^digits, with a sign zone.
std::string zoned(Rng& rng, int width, int digits, int zone) {
  // Digits not drawn stay X'F0', the leading zeros that mark a number's start. With width 5 and
  // digits 3 the first two bytes are X'F0' in each record. digits must not exceed width, or the
  // loop would index before the string.
  std::string bytes(static_cast<size_t>(width), '\xF0');
  int used = 1 + below(rng, digits);
  for (int i = width - used; i < width; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>(0xF0 | below(rng, 10));
  // Only the last byte's zone changes: X'F7' with zone 0xD becomes X'D7'. Zone 0xF leaves the
  // number unsigned.
  bytes.back() = static_cast<char>(zone << 4 | (bytes.back() & 0x0F));
  return bytes;
}

// Two digits a byte, except that the last byte's low half is the sign: 5 bytes hold 9 digits.
std::string packed(Rng& rng, int width) {
  std::string bytes(static_cast<size_t>(width), '\0');
  // Counts bytes, not digits; the bytes before them stay X'00' as leading zeros.
  int used = 1 + below(rng, width);
  for (int i = width - used; i < width; ++i)
    bytes[static_cast<size_t>(i)] = static_cast<char>(below(rng, 10) << 4 | below(rng, 10));
  // The sign replaces the low digit drawn above, so X'47' becomes X'4D' about one time in four and
  // X'4C' otherwise.
  bytes.back() = static_cast<char>((bytes.back() & 0xF0) | (below(rng, 4) == 0 ? 0xD : 0xC));
  return bytes;
}

// Text of letters from `letters`, of 1..width characters, padded with `blank`.
std::string text(Rng& rng, int width, const std::string& letters, char blank) {
  std::string bytes;
  // At least one letter, so no field is all blank; when used equals width there is no padding at
  // all.
  int used = 1 + below(rng, width);
  for (int i = 0; i < used; ++i) bytes += letters[static_cast<size_t>(below(rng, static_cast<int>(letters.size())))];
  return bytes + std::string(static_cast<size_t>(width - used), blank);
}

// Eighteen letters, A to R; full_text draws its index below 18 and has to change with this string.
const std::string kEbcdicLetters = "\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9";
const std::string kAscii = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJ";

// Text of exactly `width` letters.
std::string full_text(Rng& rng, int width) {
  std::string bytes;
  for (int i = 0; i < width; ++i) bytes += kEbcdicLetters[static_cast<size_t>(below(rng, 18))];
  return bytes;
}

// Both bytes of a pair have the high bit set: the first runs from X'B0' to X'CF', the second from
// X'A1' to X'FE'. Each missing pair is padded with two X'40', so the field is always 2 * pairs
// bytes long.
std::string kanji(Rng& rng, int pairs) {
  std::string bytes;
  int used = 1 + below(rng, pairs);
  for (int i = 0; i < used; ++i) {
    bytes += static_cast<char>(0xB0 + below(rng, 0x20));
    bytes += static_cast<char>(0xA1 + below(rng, 0x5E));
  }
  return bytes + std::string(static_cast<size_t>(2 * (pairs - used)), '\x40');
}

std::string ascii_number(Rng& rng, int width) {
  std::string bytes(static_cast<size_t>(width), '0');
  int used = 1 + below(rng, width);
  for (int i = width - used; i < width; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>('0' + below(rng, 10));
  return bytes;
}

std::string fullword(Rng& rng) {
  // From -20000 to 79999, so the high bytes hardly vary: 79999 is 00 01 38 7F and -1 is FF FF FF
  // FF. The bytes are written high-order first, whatever the host's own order.
  int value = below(rng, 100000) - 20000;
  auto bits = static_cast<uint32_t>(value);
  return {static_cast<char>(bits >> 24), static_cast<char>(bits >> 16), static_cast<char>(bits >> 8),
          static_cast<char>(bits)};
}

// fieldLine has one column for each byte of the record: the kind's letter where a field starts,
// blanks over the rest. formatLine marks the same start columns but stops after its last mark, and
// a field shown as S gets none.
struct Case {
  const char* what;
  std::function<std::string(Rng&)> record;
  const char* fieldLine;
  const char* formatLine;
};

// NotesBytesThatNeverChange picks its case by position, so a new case goes at the end or that
// index moves with it.
const Case kCases[] = {
    {"two signed zoned numbers: the first one's sign closes it",
     [](Rng& r) { return zoned(r, 5, 5, 0xC) + zoned(r, 4, 4, 0xD); }, "Z    Z   ", ",    ,"},
    {"two unsigned zoned numbers: the second starts where its leading zeros do",
     [](Rng& r) { return zoned(r, 6, 6, 0xF) + zoned(r, 5, 3, 0xF); }, "Z     Z    ", ",     ,"},
    {"two texts: the second starts after the first one's blanks",
     [](Rng& r) { return text(r, 8, kEbcdicLetters, '\x40') + text(r, 6, kEbcdicLetters, '\x40'); }, "E       E     ",
     "L       L"},
    {"a packed number after text keeps its leading zeros",
     [](Rng& r) { return text(r, 6, kEbcdicLetters, '\x40') + packed(r, 5); }, "E     P    ", "L     ,"},
    {"kanji, ASCII text and ASCII digits",
     [](Rng& r) { return kanji(r, 5) + text(r, 7, kAscii, ' ') + ascii_number(r, 6); }, "J         K      N     ",
     "L         L      ,"},
    {"a fullword binary between texts",
     [](Rng& r) { return text(r, 5, kEbcdicLetters, '\x40') + fullword(r) + text(r, 5, kEbcdicLetters, '\x40'); },
     "E    B   E    ", "L    ,   L"},
    {"a record-type byte that never changes", [](Rng& r) { return "\xC8" + zoned(r, 6, 6, 0xC); }, "SZ     ", " ,"},
    {"texts that always fill their fields show no boundary: one field",
     [](Rng& r) { return full_text(r, 3) + full_text(r, 4); }, "E      ", "L"},
};

// The generator is seeded afresh on each call, so a case gives the same records whatever runs
// before it.
GuessedRuler ruler_of(const Case& c, size_t records) {
  Rng rng(42);
  RecordSample sample;
  for (size_t i = 0; i < records; ++i) sample.records.push_back(c.record(rng));
  return write_guessed_ruler(guess_layout(sample), sample, true);
}

}  // namespace

TEST(LayoutGuess, FindsTheFieldsTheRecordsShow) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    GuessedRuler ruler = ruler_of(c, 120);
    EXPECT_EQ(ruler.fieldLine, c.fieldLine);
    EXPECT_EQ(ruler.formatLine, c.formatLine);
  }
}

TEST(LayoutGuess, NotesBytesThatNeverChange) {
  // Index 6 is the record-type case, whose first byte is X'C8' in all 60 records.
  GuessedRuler ruler = ruler_of(kCases[6], 60);
  // ASSERT, not EXPECT: it ends the test before notes[0] is read from an empty list.
  ASSERT_EQ(ruler.notes.size(), 1u);
  EXPECT_EQ(ruler.notes[0], ";   推定：1 桁目からはどのレコードも X'C8' です（レコードの種類か）");
}

TEST(LayoutGuess, NotesShiftedTextAndSpellsNotesInCp932) {
  Rng rng(7);
  RecordSample sample;
  for (int i = 0; i < 80; ++i) {
    // EBCDIC letters, a double-byte run between shift-out and shift-in, blanks.
    std::string record = full_text(rng, 1 + below(rng, 4)) + "\x0E";
    for (int pairs = 1 + below(rng, 3); pairs > 0; --pairs) {
      // First bytes run from X'45' to X'54' and second bytes from X'41' to X'FE', so no pair holds
      // a shift code or a blank by chance.
      record += static_cast<char>(0x45 + below(rng, 0x10));
      record += static_cast<char>(0x41 + below(rng, 0xBE));
    }
    record += "\x0F";
    // The text part is at most 4 + 1 + 6 + 1 = 12 bytes, so 14 - size cannot wrap below zero and
    // at least two blanks follow. The signed number then starts at byte 14 of each 18-byte record.
    sample.records.push_back(record + std::string(14 - record.size(), '\x40') + zoned(rng, 4, 4, 0xC));
  }
  GuessedRuler ruler = write_guessed_ruler(guess_layout(sample), sample, false);
  EXPECT_EQ(ruler.fieldLine.substr(0, 1), "E");
  ASSERT_EQ(ruler.notes.size(), 2u);
  // With false as the last argument the notes are compared in CP932; the test above passes true
  // and compares its note with the plain source literal.
  EXPECT_EQ(ruler.notes[1],
            cp932::from_utf8(";         IBM 漢字の混在テキストなら CODEPAGE=IBM-930 などを指定してください"));
}

// A field-definition line holds at most 256 fields that give cells.
TEST(LayoutGuess, KeepsTheRulerWithinItsLimits) {
  Rng rng(3);
  RecordSample sample;
  for (int i = 0; i < 60; ++i) {
    std::string record;
    // Each field is X'F0' and then a signed digit, so the sign closes it after two bytes and a
    // record is 540 bytes long.
    for (int f = 0; f < 270; ++f) record += zoned(rng, 2, 1, 0xC);
    sample.records.push_back(record);
  }
  GuessedLayout layout = guess_layout(sample);
  // The guess itself keeps all 270 fields; the limit applies only when the ruler is written.
  ASSERT_EQ(layout.fields.size(), 270u);
  GuessedRuler ruler = write_guessed_ruler(layout, sample, true);
  EXPECT_EQ(std::count(ruler.fieldLine.begin(), ruler.fieldLine.end(), 'Z'), 256);
  // The 256 fields take 512 columns. The other 14 fields, 28 bytes, become a single S field: its
  // letter and 27 blanks.
  EXPECT_EQ(ruler.fieldLine.substr(512), "S" + std::string(27, ' '));
}

// Any bytes at all, records of any lengths: the fields tile the longest
// record from its first byte, each within the ruler's limits.
TEST(LayoutGuess, TilesTheRulerWhateverTheBytes) {
  Rng rng(99);
  for (int trial = 0; trial < 60; ++trial) {
    RecordSample sample;
    for (int r = 0, records = 1 + below(rng, 40); r < records; ++r) {
      // Lengths run from 0 to 299, so empty records and records of unequal length both occur.
      std::string record(static_cast<size_t>(below(rng, 300)), '\0');
      for (char& byte : record) byte = static_cast<char>(below(rng, 256));
      sample.records.push_back(record);
    }
    GuessedLayout layout = guess_layout(sample);
    // The offset where the next field must begin; a gap or an overlap shows up as a mismatch with
    // it.
    size_t end = 0;
    for (const GuessedField& field : layout.fields) {
      EXPECT_EQ(field.offset, end);
      EXPECT_GT(field.length, 0u);
      // S fields are exempt from the length limit, as they may cover any run of leftover bytes.
      if (kind_letter(field.kind) != 'S') {
        EXPECT_LE(field.length, 239u);
      }
      end += field.length;
    }
    EXPECT_EQ(end, sample.width());
  }
}
