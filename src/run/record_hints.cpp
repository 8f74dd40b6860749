#include "run/record_hints.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "convert/latin_lower_case.h"
#include "platform/console.h"

namespace {

constexpr size_t kLeastRecords = 8;  // records a field's signs are looked at in, at least
constexpr size_t kNearlyAll = 9;     // tenths of the records the signs stand off the end in, at least
constexpr size_t kHardlyAny = 1;     // tenths of the records the field reads as it stands in, at most

bool is_digit_nibble(int nibble) { return nibble <= 9; }

// A packed number at bytes: digit nibbles, and a sign of C, D or F
// (strict: the field as it stands is taken with any sign A-F).
bool reads_packed(const unsigned char* bytes, size_t length, bool strict) {
  for (size_t i = 0; i + 1 < length; ++i) {
    if (!is_digit_nibble(bytes[i] >> 4) || !is_digit_nibble(bytes[i] & 0xF)) return false;
  }
  int sign = bytes[length - 1] & 0xF;
  bool signed_ = strict ? sign == 0xC || sign == 0xD || sign == 0xF : sign >= 0xA;
  return is_digit_nibble(bytes[length - 1] >> 4) && signed_;
}

// A zoned number at bytes: digits under zone F, and the last digit under
// the sign zone C or D (strict); the field as it stands may lead with
// blanks or low-values (or be nothing else) and end under zone F, A, B or E
// too.
bool reads_zoned(const unsigned char* bytes, size_t length, bool strict) {
  size_t i = 0;
  if (!strict) {
    while (i < length && (bytes[i] == 0x40 || bytes[i] == 0x00)) ++i;
    if (i == length) return true;  // blanks or low-values: read as 0
  }
  for (; i + 1 < length; ++i) {
    if (bytes[i] < 0xF0 || bytes[i] > 0xF9) return false;
  }
  int zone = bytes[length - 1] >> 4;
  bool signed_ = strict ? zone == 0xC || zone == 0xD : zone >= 0xA;
  return is_digit_nibble(bytes[length - 1] & 0xF) && signed_;
}

bool reads_number(char letter, const std::string& record, long start, size_t length, bool strict) {
  if (start < 0 || static_cast<size_t>(start) + length > record.size()) return false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(record.data()) + start;
  return letter == 'P' ? reads_packed(bytes, length, strict) : reads_zoned(bytes, length, strict);
}

// Where a P or Z field's sign stands in nearly all records when it is one
// or two bytes before or after the ruler's end of the field, while the
// field as it stands reads in hardly any: the field of the same length
// moved there, or else the field from its start to there. length 0: none.
struct LikelyField {
  long start = 0;
  size_t length = 0;
};

LikelyField likely_field(const SampledRecords& sample, char letter, long start, size_t length) {
  size_t asItStands = 0;
  std::array<size_t, 5> moved{}, endMoved{};  // by offset + 2
  for (const std::string& record : sample.records) {
    asItStands += reads_number(letter, record, start, length, false);
    for (int offset : {-2, -1, 1, 2}) {
      moved[offset + 2] += reads_number(letter, record, start + offset, length, true);
      auto cut = static_cast<size_t>(static_cast<long>(length) + offset);
      endMoved[offset + 2] += cut >= 1 && reads_number(letter, record, start, cut, true);
    }
  }
  size_t records = sample.records.size();
  if (asItStands * 10 > kHardlyAny * records) return {};
  for (int offset : {-1, 1, -2, 2}) {
    if (moved[offset + 2] * 10 >= kNearlyAll * records) return {start + offset, length};
    if (endMoved[offset + 2] * 10 >= kNearlyAll * records)
      return {start, static_cast<size_t>(static_cast<long>(length) + offset)};
  }
  return {};
}

int say_sign_hints(const SampledRecords& sample, const FieldLayout& layout) {
  if (sample.records.size() < kLeastRecords) return 0;
  int lines = 0;
  long start = 0;
  for (int i = 0; i < layout.fieldCount; ++i) {
    const FieldSpec& field = layout.fields[static_cast<size_t>(i)];
    auto length = static_cast<size_t>(field.length);
    LikelyField likely;
    if ((field.typeLetter == 'P' || field.typeLetter == 'Z') && length >= 2)
      likely = likely_field(sample, field.typeLetter, start, length);
    if (likely.length > 0) {
      long sign = likely.start + static_cast<long>(likely.length);
      SAY("ヒント：%d 番目の項目（%c、%ld-%ld 桁）の符号は、ほとんどのレコードで %ld 桁目にあります。"
          "項目は %ld-%ld 桁のようです\n",
          i + 1, field.typeLetter, start + 1, start + field.length, sign, likely.start + 1, sign);
      ++lines;
    }
    start += field.length;
  }
  return lines;
}

int say_lower_case_hint(const SampledRecords& sample, const FieldLayout& layout) {
  LowerCaseWords words;
  for (size_t r = 0; r < sample.records.size(); ++r) {
    const std::string& record = sample.records[r];
    size_t start = 0;
    for (int i = 0; i < layout.fieldCount && start < record.size(); ++i) {
      const FieldSpec& field = layout.fields[static_cast<size_t>(i)];
      size_t length = std::min(static_cast<size_t>(field.length), record.size() - start);
      if (field.typeLetter == 'E')
        words.add_field(reinterpret_cast<const unsigned char*>(record.data()) + start, length, sample.numbers[r],
                        static_cast<int>(start + 1));
      start += static_cast<size_t>(field.length);
    }
  }
  if (!words.looks_latin()) return 0;
  SAY("ヒント：%ld 件のレコードの E 項目に、大文字のあとに半角カタカナが続く語があります（最初はレコード %ld の "
      "%d 桁目からの項目）。英小文字のテキストのようです。CODEPAGE=IBM-939 で読めます\n",
      words.records(), words.first_record(), words.first_column());
  return 1;
}

}  // namespace

void SampledRecords::keep(const unsigned char* bytes, size_t length, long recordNumber) {
  if (full()) return;
  records.emplace_back(reinterpret_cast<const char*>(bytes), length);
  numbers.push_back(recordNumber);
}

int say_record_hints(const SampledRecords& sample, const ConversionDefinition& definition) {
  if (definition.layoutCount == 0) return 0;
  const FieldLayout& main = definition.layouts[0];
  int lines = say_sign_hints(sample, main);
  if (definition.codePage.empty()) lines += say_lower_case_hint(sample, main);
  return lines;
}
