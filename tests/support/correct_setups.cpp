/*
 * Draws random record layouts together with records that fit them. A shape decides the list of
 * fields, each field gets a generator that fixes its range of values once, and the records are
 * then put together field by field. The ruler is derived from the same fields, so layout and bytes
 * agree. Everything draws from the caller's one random generator, so an added or reordered draw
 * changes all that follows for a given seed.
 */
#include "support/correct_setups.h"

#include <algorithm>
#include <cstring>

#include "support/record_fixture.h"

namespace fixture {

namespace {
const char* const kWords[] = {"TOKYO", "OSAKA", "SALES", "ITEM", "A01", "NET", "TOTAL", "KOBE", "NAGOYA", "X9"};
const char* const kKanji[] = {"東京", "大阪", "売上", "商品", "合計", "名古屋", "神戸"};
}  // namespace

// Both ends are included. The standard leaves the distribution's method open, so one seed can give
// different values with another standard library.
int pick(std::mt19937& random, int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

// One or two words, cut to the field's length. The 9 is the last index of kWords and has to follow
// the table's size.
std::string words(std::mt19937& random, size_t length) {
  std::string text = kWords[pick(random, 0, 9)];
  if (pick(random, 0, 1) == 1) text += std::string(" ") + kWords[pick(random, 0, 9)];
  return text.substr(0, length);
}

const char* kanji_word(std::mt19937& random) { return kKanji[pick(random, 0, 6)]; }

namespace {

using Random = std::mt19937;

// How the values of one number field are spread: every digit random, small
// values, or a counter that goes up from record to record.
struct NumberRange {
  long long low = 0;
  long long high = 0;
  long long step = 0;  // not 0: a counter from low
};

long long power_of_ten(int digits) {
  long long value = 1;
  for (int i = 0; i < std::min(digits, 15); ++i) value *= 10;
  return value;
}

// The digits a field of its letter and length holds.
int digits_of(const SetupField& field) {
  switch (field.letter) {
    // Two digits to a byte, less the half byte that holds the sign: 3 bytes hold 5 digits.
    case 'P': return 2 * field.length - 1;
    // Nine digits fit a signed 32-bit number. For 2 bytes, number_range replaces the four-digit
    // limit with the true one.
    case 'B': return field.length >= 4 ? 9 : 4;
    case 'U': return field.length >= 4 ? 9 : 4;
    default: return field.length;
  }
}

NumberRange number_range(Random& random, const SetupField& field) {
  long long most = power_of_ten(digits_of(field)) - 1;
  if (field.letter == 'B' && field.length == 2) most = 32767;
  if (field.letter == 'U' && field.length == 2) most = 65535;
  bool signs = field.letter != 'U' && field.letter != 'N' && pick(random, 0, 2) == 0;
  switch (pick(random, 0, 3)) {
    case 0: return {signs ? -most : 0, most, 0};
    case 1: return {signs ? -99 : 0, std::min(most, 99LL), 0};
    case 2: return {0, std::max(1LL, most / 1000), 0};
    // The start can lie above what a short field holds, for example 50 with a one-digit field
    // whose most is 9; next() then lowers the value to 9.
    default: return {pick(random, 0, 50), most, pick(random, 1, 3)};
  }
}

std::string number_bytes(const SetupField& field, long long number) {
  auto length = static_cast<size_t>(field.length);
  switch (field.letter) {
    case 'Z': return zoned(number, length);
    case 'P': return packed(number, length);
    case 'B':
    case 'U': return binary(number, length);
    default: {  // N: the digits right-aligned after blanks
      std::string digits = std::to_string(number < 0 ? -number : number);
      // Keeps the last digits, so a number that is too long loses its leading ones.
      if (digits.size() > length) digits = digits.substr(digits.size() - length);
      return std::string(length - digits.size(), ' ') + digits;
    }
  }
}

// Draws each record's value of one field.
class FieldValues {
 public:
  FieldValues(Random& random, const SetupField& field) : field_(field), range_(number_range(random, field)) {}

  // The index is the record's position and matters only to counters; the other values are drawn
  // anew for each record.
  std::string next(Random& random, size_t index) {
    auto length = static_cast<size_t>(field_.length);
    switch (field_.letter) {
      case 'E': return ebcdic(words(random, length), length);
      case 'J': return jef(kanji_word(random), length);
      case 'K': return padded(words(random, length), length);
      case 'S': return std::string(length, filler_);
      default: break;
    }
    // A counter from 7 with step 2 gives 27 at index 10.
    long long number = range_.step != 0 ? range_.low + static_cast<long long>(index) * range_.step
                                        : std::uniform_int_distribution<long long>(range_.low, range_.high)(random);
    // A counter that reaches the top of its range stays there, so the number still fits the field.
    return number_bytes(field_, std::min(number, range_.high));
  }

 private:
  SetupField field_;
  NumberRange range_;
  char filler_ = '\x40';
};

// A letter that is repeated in the list is drawn more often: "ZZPPBUN" gives Z in two of seven
// draws.
SetupField number_field(Random& random, const char* letters) {
  char letter = letters[pick(random, 0, static_cast<int>(std::strlen(letters)) - 1)];
  SetupField field{letter, pick(random, 1, 8)};
  // Binary fields are 2 or 4 bytes long, whatever length was drawn above.
  if (letter == 'B' || letter == 'U') field.length = 2 << pick(random, 0, 1);
  if (field.length >= 3 && pick(random, 0, 1)) field.decimals = pick(random, 1, 2);
  return field;
}

SetupField any_field(Random& random) {
  const char letters[] = "EJKZPNBUS";
  char letter = letters[pick(random, 0, 8)];
  if (std::strchr("ZPNBU", letter)) return number_field(random, std::string(1, letter).c_str());
  SetupField field{letter, pick(random, 2, 12)};
  // Two bytes to a kanji, so the length has to be even.
  if (letter == 'J') field.length = 2 * pick(random, 1, 6);
  return field;
}

// The fields of one shape; recordType is set when the records begin with
// a record-type byte (H for a header every few records, D for the others).
std::vector<SetupField> shape_fields(Random& random, const std::string& shape, bool& recordType) {
  std::vector<SetupField> fields;
  recordType = shape == "mixed" || shape == "occurs";
  if (shape == "one number") return {number_field(random, "ZZPPBUN")};
  if (shape == "mixed") {
    for (int count = pick(random, 2, 8); count > 0; --count) fields.push_back(any_field(random));
    if (pick(random, 0, 2) > 0) fields.push_back({'E', pick(random, 4, 40)});
  } else if (shape == "numbers") {
    for (int count = pick(random, 2, 6); count > 0; --count) fields.push_back(number_field(random, "ZPPNBU"));
  } else if (shape == "text") {
    for (int count = pick(random, 1, 4); count > 0; --count) {
      SetupField field = any_field(random);
      if (std::strchr("EJK", field.letter)) fields.push_back(field);
    }
    // The loop keeps only the E, J and K fields of its draws and may end with none, but a layout
    // needs at least one field.
    if (fields.empty()) fields.push_back({'E', pick(random, 3, 30)});
  } else if (shape == "occurs") {  // a group of fields repeated, as COBOL's OCCURS lays it out
    fields.push_back(any_field(random));
    std::vector<SetupField> group;
    for (int count = pick(random, 1, 2); count > 0; --count) group.push_back(number_field(random, "ZPPB"));
    for (int times = pick(random, 3, 12); times > 0; --times) fields.insert(fields.end(), group.begin(), group.end());
  } else {  // keyed: a counter first, then mixed fields
    fields.push_back({'Z', pick(random, 4, 8)});
    for (int count = pick(random, 1, 5); count > 0; --count) fields.push_back(any_field(random));
  }
  return fields;
}

}  // namespace

// A P field of 5 bytes with 2 decimals becomes "P2   ". A field of one byte has room for its
// letter only.
std::string CorrectSetup::ruler() const {
  std::string line;
  for (const SetupField& field : fields) {
    std::string piece(static_cast<size_t>(field.length), ' ');
    piece[0] = field.letter;
    if (field.decimals >= 0 && field.length >= 2) piece[1] = static_cast<char>('0' + field.decimals);
    line += piece;
  }
  return line;
}

long CorrectSetup::length() const { return static_cast<long>(ruler().size()); }

std::string CorrectSetup::bytes() const {
  std::string all;
  for (const std::string& record : records) all += record;
  return all;
}

bool CorrectSetup::has_letter(const char* letters) const {
  return std::any_of(fields.begin(), fields.end(), [&](const SetupField& f) { return std::strchr(letters, f.letter); });
}

CorrectSetup make_correct_setup(std::mt19937& random) {
  static const char* const kShapes[] = {"mixed", "one number", "numbers", "text", "keyed", "occurs"};
  CorrectSetup setup;
  setup.shape = kShapes[pick(random, 0, 5)];
  bool recordType = false;
  std::vector<SetupField> fields = shape_fields(random, setup.shape, recordType);
  // This field gets no generator in values; the record loop writes its byte itself, so both places
  // must depend on recordType.
  if (recordType) setup.fields.push_back({'E', 1});
  setup.fields.insert(setup.fields.end(), fields.begin(), fields.end());
  std::vector<FieldValues> values;
  for (const SetupField& field : fields) values.emplace_back(random, field);
  int headerEvery = std::vector<int>{2, 3, 10, 50}[static_cast<size_t>(pick(random, 0, 3))];
  // One setup in four is small, with 1 to 20 records; the others have 20 to 400.
  int recordCount = pick(random, 0, 3) == 0 ? pick(random, 1, 20) : pick(random, 20, 400);
  for (int i = 0; i < recordCount; ++i) {
    std::string record;
    if (recordType) record = i % headerEvery == 0 ? "\xC8" : "\xC4";  // H or D in EBCDIC
    for (FieldValues& field : values) record += field.next(random, static_cast<size_t>(i));
    setup.records.push_back(record);
  }
  return setup;
}

}  // namespace fixture
