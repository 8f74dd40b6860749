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
    // A key of the number's own digits is the number's start, no record type.
    const std::string& first = sample.records.front();
    if (kept > 0 && digit_tail(first.substr(constant.offset, kept), next.kind) == kept) kept = 0;
    std::string bytes = first.substr(constant.offset + kept, constant.length - kept);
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
                distinct_bytes(sample, field.offset + 1) >= 16 && distinct_bytes(sample, field.offset + 2) <= 12;
    if (!pair) {
      fields.push_back(field);
      continue;
    }
    fields.push_back({field.offset, 2, FieldKind::Binary});
    fields.push_back({field.offset + 2, 2, FieldKind::Binary});
  }
  layout.fields = std::move(fields);
}

bool constant_column(const RecordSample& sample, size_t column) {
  unsigned char first = byte_at(sample.records.front(), column);
  return std::all_of(sample.records.begin(), sample.records.end(),
                     [&](const std::string& record) { return byte_at(record, column) == first; });
}

// Zoned digits that end an EBCDIC text in every record alike belong to
// the zoned number after it (a text may hold digits, a constant part of a
// number is no text).
void give_constant_digits_to_numbers(GuessedLayout& layout, const RecordSample& sample) {
  std::vector<GuessedField>& fields = layout.fields;
  for (size_t f = 0; f + 1 < fields.size(); ++f) {
    GuessedField& text = fields[f];
    GuessedField& number = fields[f + 1];
    if (text.kind != FieldKind::Ebcdic || number.kind != FieldKind::Zoned) continue;
    size_t digits = 0;
    while (digits + 1 < text.length && constant_column(sample, number.offset - digits - 1) &&
           is_zoned_digit(byte_at(sample.records.front(), number.offset - digits - 1)))
      ++digits;
    text.length -= digits;
    number.offset -= digits;
    number.length += digits;
  }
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
// sign, the blanks before an ASCII number kept); false when it holds other
// bytes.
bool field_digits(const GuessedField& field, const std::string& record, std::string& digits) {
  digits.clear();
  for (size_t i = field.offset; i < field.offset + field.length; ++i) {
    unsigned char byte = byte_at(record, i);
    bool last = i + 1 == field.offset + field.length;
    switch (field.kind) {
      case FieldKind::Zoned:
        if (last ? (byte >> 4) < 0xC : (byte >> 4) != 0xF) return false;
        digits += static_cast<char>('0' + (byte & 0x0F));
        break;
      case FieldKind::JisNumber:
        if (byte == ' ' && digits.find_first_not_of(' ') != std::string::npos) return false;
        digits += static_cast<char>(byte);
        break;
      case FieldKind::Packed:
        if (last && (byte & 0x0F) < 0xC) return false;
        digits += static_cast<char>('0' + (byte >> 4));
        if (!last) digits += static_cast<char>('0' + (byte & 0x0F));
        break;
      default: return false;
    }
  }
  return std::all_of(digits.begin(), digits.end(), [](char c) { return (c >= '0' && c <= '9') || c == ' '; });
}

bool blank_everywhere(const RecordSample& sample, size_t column) {
  return std::all_of(sample.records.begin(), sample.records.end(),
                     [&](const std::string& record) { return byte_at(record, column) == ' '; });
}

// The digits a date in the field has: a zoned field one a byte, a packed
// field two (nine of them, eight after a leading zero), an ASCII field one
// a byte after the columns that are blank in every record.
size_t date_digit_count(const GuessedField& field, const RecordSample& sample) {
  if (field.kind == FieldKind::Packed) return 2 * field.length - 1 == 9 ? 8 : 2 * field.length - 1;
  size_t blanks = 0;
  while (field.kind == FieldKind::JisNumber && blanks < field.length && blank_everywhere(sample, field.offset + blanks))
    ++blanks;
  return field.length - blanks;
}

// Whether nearly every record that gives the field a value gives a day.
bool holds_dates(const GuessedField& field, const RecordSample& sample) {
  size_t count = date_digit_count(field, sample);
  if (count < 6 || count > 8) return false;
  int days = 0, values = 0;
  std::string digits;
  for (const std::string& record : sample.records) {
    bool read = field_digits(field, record, digits);
    if (read && digits.find_first_not_of("0 ") == std::string::npos) continue;  // no date given
    std::string day = read ? digits.substr(digits.size() - count) : "";
    ++values;
    days += read && day.find(' ') == std::string::npos && is_date_digits(day);
  }
  return values > 0 && days >= kDateShare * static_cast<double>(values);
}

// The fields of [first, last] cut to the bytes outside window, with window
// in its place.
std::vector<GuessedField> cut_around(const std::vector<GuessedField>& fields, size_t first, size_t last,
                                     const GuessedField& window) {
  std::vector<GuessedField> cut;
  size_t windowEnd = window.offset + window.length;
  for (size_t f = first; f <= last; ++f) {
    size_t start = fields[f].offset, end = start + fields[f].length;
    if (start < window.offset) cut.push_back({start, std::min(end, window.offset) - start, fields[f].kind});
    if (start <= window.offset && window.offset < end) cut.push_back(window);
    if (end > windowEnd) cut.push_back({std::max(start, windowEnd), end - std::max(start, windowEnd), fields[f].kind});
  }
  return cut;
}

bool may_hold_date(FieldKind kind) {
  return kind == FieldKind::Zoned || kind == FieldKind::Packed || kind == FieldKind::JisNumber ||
         kind == FieldKind::Constant || kind == FieldKind::Skip;
}

// Whether every byte of [start, end) lies in a field that may be part of a
// date, past the record type.
bool in_number_fields(const std::vector<GuessedField>& fields, size_t start, size_t end) {
  return std::all_of(fields.begin(), fields.end(), [&](const GuessedField& field) {
    bool overlaps = field.offset < end && start < field.offset + field.length;
    return !overlaps || may_hold_date(field.kind);
  });
}

bool at_boundary(const std::vector<GuessedField>& fields, size_t at) {
  return std::any_of(fields.begin(), fields.end(), [&](const GuessedField& field) {
    return field.offset == at || field.offset + field.length == at;
  });
}

// The dates in the record: zoned or ASCII digits or a packed number of
// eight, seven or six digits, the longest first; of one length, those that
// start or end where a field does before the others; none over another.
std::vector<GuessedField> find_dates(const std::vector<GuessedField>& fields, const RecordSample& sample,
                                     size_t keyLength) {
  struct Form {
    FieldKind kind;
    size_t length;
  };
  static const Form kForms[] = {{FieldKind::Zoned, 8}, {FieldKind::JisNumber, 8}, {FieldKind::Packed, 5},
                                {FieldKind::Zoned, 7}, {FieldKind::JisNumber, 7}, {FieldKind::Packed, 4},
                                {FieldKind::Zoned, 6}, {FieldKind::JisNumber, 6}};
  std::vector<GuessedField> dates;
  size_t width = sample.width();
  auto free = [&](size_t start, size_t end) {
    return std::none_of(dates.begin(), dates.end(), [&](const GuessedField& date) {
      return date.offset < end && start < date.offset + date.length;
    });
  };
  for (const Form& form : kForms) {
    for (bool aligned : {true, false}) {
      for (size_t start = keyLength; start + form.length <= width; ++start) {
        size_t end = start + form.length;
        if (!free(start, end) || !in_number_fields(fields, start, end)) continue;
        if (aligned && !at_boundary(fields, start) && !at_boundary(fields, end)) continue;
        GuessedField candidate{start, form.length, form.kind, true};
        if (holds_dates(candidate, sample)) dates.push_back(candidate);
      }
    }
  }
  return dates;
}

// Dates that the zeros leading a month or a day split, that a number
// after them ran into, or whose constant year and month became a field of
// their own, become one field each; an ASCII date keeps the blanks before
// it. keyLength bytes of record type are no part of a date.
void place_dates(GuessedLayout& layout, const RecordSample& sample, size_t keyLength) {
  std::vector<GuessedField> dates = find_dates(layout.fields, sample, keyLength);
  std::sort(dates.begin(), dates.end(),
            [](const GuessedField& a, const GuessedField& b) { return a.offset < b.offset; });
  for (const GuessedField& date : dates) {
    std::vector<GuessedField>& fields = layout.fields;
    size_t first = 0;
    while (fields[first].offset + fields[first].length <= date.offset) ++first;
    size_t last = first;
    while (fields[last].offset + fields[last].length < date.offset + date.length) ++last;
    std::vector<GuessedField> cut = cut_around(fields, first, last, date);
    size_t at = 0;
    while (cut[at].offset != date.offset) ++at;
    if (at > 0 && date.kind == FieldKind::JisNumber && date_digit_count(cut[at - 1], sample) == 0) {
      cut[at].offset = cut[at - 1].offset;
      cut[at].length += cut[at - 1].length;
      cut.erase(cut.begin() + static_cast<std::ptrdiff_t>(at - 1));
    }
    fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(first),
                 fields.begin() + static_cast<std::ptrdiff_t>(last + 1));
    fields.insert(fields.begin() + static_cast<std::ptrdiff_t>(first), cut.begin(), cut.end());
  }
}

void mark_dates(GuessedLayout& layout, const RecordSample& sample) {
  for (GuessedField& field : layout.fields) {
    if (field.kind == FieldKind::Zoned || field.kind == FieldKind::Packed || field.kind == FieldKind::JisNumber)
      field.date = holds_dates(field, sample);
  }
}

// The blanks in every record between a text and an ASCII number lead the
// number: the text's padding and the number's are the same bytes, and a
// user's ruler starts the number where its column does.
void give_blanks_to_numbers(GuessedLayout& layout, const RecordSample& sample) {
  std::vector<GuessedField>& fields = layout.fields;
  for (size_t f = 0; f + 1 < fields.size(); ++f) {
    GuessedField& text = fields[f];
    GuessedField& number = fields[f + 1];
    bool before = text.kind == FieldKind::Jis8 || text.kind == FieldKind::Constant || text.kind == FieldKind::Skip;
    if (!before || number.kind != FieldKind::JisNumber) continue;
    size_t blanks = 0;
    while (blanks < text.length && blank_everywhere(sample, number.offset - blanks - 1)) ++blanks;
    if (text.kind == FieldKind::Jis8 && blanks == text.length) --blanks;  // an empty text stays a field
    text.length -= blanks;
    number.offset -= blanks;
    number.length += blanks;
    if (text.length > 0) continue;
    fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(f));
    --f;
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
  give_constant_digits_to_numbers(layout, sample);
  give_blanks_to_numbers(layout, sample);
  settle_fillers(layout, sample);
  settle_binaries(layout, sample);
  place_dates(layout, sample, keyLength);
  mark_dates(layout, sample);
}
