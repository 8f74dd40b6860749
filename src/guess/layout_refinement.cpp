#include "guess/layout_refinement.h"

#include <algorithm>

namespace {

// A date field: nearly every record that holds a value holds a day.
constexpr double kDateShare = 0.95;

bool is_zoned_digit(unsigned char byte) { return byte >= 0xF0 && byte <= 0xF9; }
bool is_packed_digits(unsigned char byte) { return (byte >> 4) <= 9 && (byte & 0x0F) <= 9; }
bool is_ascii_digit(unsigned char byte) { return byte >= '0' && byte <= '9'; }
bool is_ebcdic_letter(unsigned char byte) {
  return (byte >= 0xC1 && byte <= 0xC9) || (byte >= 0xD1 && byte <= 0xD9) || (byte >= 0xE2 && byte <= 0xE9);
}

unsigned char byte_at(const std::string& record, size_t i) {
  return i < record.size() ? static_cast<unsigned char>(record[i]) : 0;
}

// Whether every record holds one pad byte (blank, zero or low-value) all
// over the field, or nothing.
bool is_filler(const GuessedField& field, const RecordSample& sample) {
  int pad = -1;
  for (const std::string& record : sample.records) {
    for (size_t i = field.offset; i < field.offset + field.length && i < record.size(); ++i) {
      auto byte = static_cast<unsigned char>(record[i]);
      if (pad < 0 && (byte == 0x40 || byte == 0xF0 || byte == 0x00 || byte == 0x20)) pad = byte;
      if (byte != pad) return false;
    }
  }
  return true;
}

// Fillers become S, and S fields side by side one.
void settle_fillers(GuessedLayout& layout, const RecordSample& sample) {
  std::vector<GuessedField> fields;
  for (GuessedField field : layout.fields) {
    if (is_filler(field, sample)) field.kind = FieldKind::Skip, field.date = false;
    if (!fields.empty() && field.kind == FieldKind::Skip && fields.back().kind == FieldKind::Skip) {
      fields.back().length += field.length;
      continue;
    }
    fields.push_back(field);
  }
  layout.fields = std::move(fields);
}

// How many of a constant field's last bytes are of the number's kind
// (digits of its alphabet), so that they join it.
size_t digit_tail(const std::string& bytes, FieldKind next) {
  size_t tail = 0;
  for (size_t i = bytes.size(); i-- > 0;) {
    auto byte = static_cast<unsigned char>(bytes[i]);
    bool digit = next == FieldKind::Zoned       ? is_zoned_digit(byte)
                 : next == FieldKind::Packed    ? is_packed_digits(byte)
                 : next == FieldKind::JisNumber ? is_ascii_digit(byte)
                                                : false;
    if (!digit) break;
    ++tail;
  }
  // The blanks that lead an ASCII number are its own.
  if (next == FieldKind::JisNumber) {
    while (tail < bytes.size() && bytes[bytes.size() - 1 - tail] == ' ') ++tail;
  }
  return tail;
}

size_t letter_tail(const std::string& bytes) {
  size_t tail = 0;
  while (tail < bytes.size() && is_ebcdic_letter(static_cast<unsigned char>(bytes[bytes.size() - 1 - tail]))) ++tail;
  return tail;
}

// Whether every record's last byte of a zoned field has the zone F: digits
// without a sign, as a code's are.
bool unsigned_zoned(const GuessedField& field, const RecordSample& sample) {
  for (const std::string& record : sample.records) {
    if ((byte_at(record, field.offset + field.length - 1) >> 4) != 0xF) return false;
  }
  return true;
}

// A constant field before a number: its digits of the number's kind join
// the number, or its letters before unsigned zoned digits make one text
// code with them; a record type at the record's start stays its own field.
void join_constant_parts(GuessedLayout& layout, const RecordSample& sample, size_t keyLength) {
  std::vector<GuessedField>& fields = layout.fields;
  for (size_t f = 0; f + 1 < fields.size(); ++f) {
    GuessedField& constant = fields[f];
    GuessedField& next = fields[f + 1];
    if (constant.kind != FieldKind::Constant || !is_number_kind(next.kind)) continue;
    size_t kept = constant.offset == 0 ? std::min(keyLength, constant.length) : 0;
    std::string bytes = sample.records.front().substr(constant.offset + kept, constant.length - kept);
    size_t tail = digit_tail(bytes, next.kind);
    // With no record type known, a constant start of letters is taken for one.
    if (constant.offset == 0 && keyLength == 0 && tail < bytes.size()) tail = 0;
    if (tail == 0 && next.kind == FieldKind::Zoned && unsigned_zoned(next, sample)) {
      tail = letter_tail(bytes);
      if (constant.offset == 0 && kept == 0 && tail == bytes.size()) tail = 0;
      if (tail > 0) next.kind = FieldKind::Ebcdic;
    }
    if (tail == 0) continue;
    constant.length -= tail;
    next.offset -= tail;
    next.length += tail;
    if (constant.length == 0) {
      fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(f));
      --f;
    }
  }
}

size_t distinct_bytes(const RecordSample& sample, size_t column) {
  bool seen[256] = {};
  size_t count = 0;
  for (const std::string& record : sample.records) {
    unsigned char byte = byte_at(record, column);
    count += !seen[byte];
    seen[byte] = true;
  }
  return count;
}

// A fullword whose second byte varies widely while its third keeps to a
// few values is two halfwords: the third is the second's high byte.
void split_halfwords(GuessedLayout& layout, const RecordSample& sample) {
  std::vector<GuessedField> fields;
  for (const GuessedField& field : layout.fields) {
    bool pair = field.kind == FieldKind::Binary && field.length == 4 &&
                distinct_bytes(sample, field.offset + 1) >= 16 && distinct_bytes(sample, field.offset + 2) <= 4;
    if (!pair) {
      fields.push_back(field);
      continue;
    }
    fields.push_back({field.offset, 2, FieldKind::Binary});
    fields.push_back({field.offset + 2, 2, FieldKind::Binary});
  }
  layout.fields = std::move(fields);
}

// Binary fields whose values are never negative are U.
void settle_binaries(GuessedLayout& layout, const RecordSample& sample) {
  split_halfwords(layout, sample);
  for (GuessedField& field : layout.fields) {
    if (field.kind != FieldKind::Binary) continue;
    bool negative = std::any_of(sample.records.begin(), sample.records.end(),
                                [&](const std::string& record) { return (byte_at(record, field.offset) & 0x80) != 0; });
    if (!negative) field.kind = FieldKind::UnsignedBinary;
  }
}

// The digits of a number field in one record (a packed field without its
// sign), or empty when it holds other bytes.
std::string field_digits(const GuessedField& field, const std::string& record) {
  std::string digits;
  for (size_t i = field.offset; i < field.offset + field.length; ++i) {
    unsigned char byte = byte_at(record, i);
    bool last = i + 1 == field.offset + field.length;
    switch (field.kind) {
      case FieldKind::Zoned: digits += static_cast<char>('0' + (byte & 0x0F)); break;
      case FieldKind::JisNumber: digits += static_cast<char>(byte == ' ' ? '0' : byte); break;
      case FieldKind::Packed:
        digits += static_cast<char>('0' + (byte >> 4));
        if (!last) digits += static_cast<char>('0' + (byte & 0x0F));
        break;
      default: return {};
    }
  }
  for (char c : digits) {
    if (c < '0' || c > '9') return {};
  }
  return digits;
}

// The digits a date of the field has: a packed field of nine digits holds
// eight after a leading zero.
size_t date_digit_count(const GuessedField& field) {
  size_t digits = field.kind == FieldKind::Packed ? 2 * field.length - 1 : field.length;
  return digits == 9 && field.kind == FieldKind::Packed ? 8 : digits;
}

bool holds_dates(const GuessedField& field, const RecordSample& sample) {
  size_t count = date_digit_count(field);
  if (count < 6 || count > 8) return false;
  int days = 0, values = 0;
  for (const std::string& record : sample.records) {
    std::string digits = field_digits(field, record);
    if (digits.find_first_not_of('0') == std::string::npos) continue;  // empty: no date given
    ++values;
    days += is_date_digits(digits.substr(digits.size() - count));
  }
  return values > 0 && days >= kDateShare * values;
}

// Numbers of one kind side by side that together hold a day in nearly
// every record are one date: the zeros that lead a month or a day made
// them look like two numbers.
void join_dates(GuessedLayout& layout, const RecordSample& sample) {
  std::vector<GuessedField>& fields = layout.fields;
  for (size_t f = 0; f < fields.size(); ++f) {
    for (size_t parts = 3; parts >= 2; --parts) {
      if (f + parts > fields.size()) continue;
      GuessedField joined = fields[f];
      bool alike = true;
      for (size_t p = 1; p < parts; ++p) {
        alike = alike && fields[f + p].kind == joined.kind;
        joined.length += fields[f + p].length;
      }
      if (!alike || !holds_dates(joined, sample)) continue;
      fields[f] = joined;
      fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(f + 1),
                   fields.begin() + static_cast<std::ptrdiff_t>(f + parts));
      break;
    }
  }
}

void mark_dates(GuessedLayout& layout, const RecordSample& sample) {
  for (GuessedField& field : layout.fields) {
    if (field.kind == FieldKind::Zoned || field.kind == FieldKind::Packed || field.kind == FieldKind::JisNumber)
      field.date = holds_dates(field, sample);
  }
}

}  // namespace

bool is_date_digits(const std::string& digits) {
  auto number = [&](size_t at, size_t length) { return std::stoi(digits.substr(at, length)); };
  int year = 0;
  size_t month = 0;
  switch (digits.size()) {
    case 8: year = number(0, 4), month = 4; break;
    case 7: year = 1900 + 100 * number(0, 1) + number(1, 2), month = 3; break;
    case 6: year = 2000 + number(0, 2), month = 2; break;
    default: return false;
  }
  if ((digits.size() == 7 && digits[0] > '2') || year < 1900 || year > 2199) return false;
  int m = number(month, 2), d = number(month + 2, 2);
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m >= 1 && m <= 12 && d >= 1 && d <= kDays[m - 1];
}

void refine_layout(GuessedLayout& layout, const RecordSample& sample, size_t keyLength) {
  if (sample.records.empty()) return;
  join_constant_parts(layout, sample, keyLength);
  settle_fillers(layout, sample);
  settle_binaries(layout, sample);
  join_dates(layout, sample);
  mark_dates(layout, sample);
}
