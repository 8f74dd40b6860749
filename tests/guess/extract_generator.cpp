#include "guess/extract_generator.h"

#include <algorithm>

namespace {

using Rng = std::mt19937_64;

int uniform(Rng& rng, int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }
bool chance(Rng& rng, double p) { return std::bernoulli_distribution(p)(rng); }
template <typename T>
const T& pick(Rng& rng, const std::vector<T>& from) {
  return from[static_cast<size_t>(uniform(rng, 0, static_cast<int>(from.size()) - 1))];
}

// EBCDIC upper-case letters and half-width katakana (of the kana code page).
const std::string kEbcdicLetters =
    "\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9";
const std::string kEbcdicKana =
    "\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8C\x8D\x8E\x8F\x90\x91\x92\x93\x94\x95\x96"
    "\x97\x98\x99\x9A\x9D\x9E\x9F\xA2\xA3\xA4\xA5\xA6\xA7\xA8\xA9\xAA\xAC\xAD\xAE\xAF\xBA\xBB\xBC\xBD\xBE\xBF";
const std::string kAsciiLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

char random_of(Rng& rng, const std::string& alphabet) {
  return alphabet[static_cast<size_t>(uniform(rng, 0, static_cast<int>(alphabet.size()) - 1))];
}

// Words of alphabet, one blank between them, shorter than width mostly, padded with pad.
std::string padded_words(Rng& rng, const std::string& alphabet, int width, char blank) {
  int length = chance(rng, 0.1) ? width : uniform(rng, std::min(3, width), width);
  std::string text;
  while (static_cast<int>(text.size()) < length) {
    if (!text.empty()) text += blank;
    for (int i = uniform(rng, 2, 8); i > 0; --i) text += random_of(rng, alphabet);
  }
  text.resize(static_cast<size_t>(length));
  if (text.back() == blank) text.back() = alphabet[0];
  return text + std::string(static_cast<size_t>(width) - text.size(), blank);
}

// Kanji of the JIS level-1 rows, as JEF (high bits set) or Shift-JIS pairs.
std::string kanji(Rng& rng, int width, bool shiftJis, const std::string& pad) {
  int pairs = uniform(rng, std::min(2, width / 2), width / 2);
  std::string text;
  for (int i = 0; i < pairs; ++i) {
    if (shiftJis) {
      text += static_cast<char>(uniform(rng, 0x88, 0x9F));
      text += static_cast<char>(uniform(rng, 0x40, 0x7E));
    } else {
      text += static_cast<char>(uniform(rng, 0xB0, 0xCF));
      text += static_cast<char>(uniform(rng, 0xA1, 0xFE));
    }
  }
  while (text.size() < static_cast<size_t>(width)) text += pad;
  return text.substr(0, static_cast<size_t>(width));
}

// The last width decimal digits of value, zero-filled to width.
std::string decimal(long long value, int width) {
  std::string text = std::string(static_cast<size_t>(width), '0') + std::to_string(value < 0 ? -value : value);
  return text.substr(text.size() - static_cast<size_t>(width));
}

// Digits as zoned decimal; signed: the last zone C or D, else F.
std::string zoned(const std::string& digits, bool isSigned, bool negative) {
  std::string bytes;
  for (char c : digits) bytes += static_cast<char>(0xF0 | (c - '0'));
  if (isSigned) bytes.back() = static_cast<char>((negative ? 0xD0 : 0xC0) | (bytes.back() & 0x0F));
  return bytes;
}

// 2 * width - 1 digits as packed decimal.
std::string packed(const std::string& digits, bool isSigned, bool negative) {
  int sign = isSigned ? (negative ? 0xD : 0xC) : 0xF;
  std::string bytes;
  for (size_t i = 0; i < digits.size(); i += 2) {
    int low = i + 1 < digits.size() ? digits[i + 1] - '0' : sign;
    bytes += static_cast<char>((digits[i] - '0') << 4 | low);
  }
  return bytes;
}

std::string big_endian(long long value, int width) {
  std::string bytes;
  for (int i = width - 1; i >= 0; --i)
    bytes += static_cast<char>(static_cast<unsigned long long>(value) >> (8 * i) & 0xFF);
  return bytes;
}

// One field of a kind: what it is and how its values look.
struct FieldPlan {
  enum Form { Kana, Letters, Code, Jef, Quantity, Amount, Half, Full, Date, Filler, Remark, Price, Account };
  Form form;
  char letter;
  int width;
  bool isSigned = false;
  int variant = 0;       // Date: 8, 7 or 6 digits, 4 a packed CYYMMDD; Filler: blank, zero or low-value
  bool monthly = false;  // Date: one year and month in the whole file
  std::string constant;  // Code: its letter; Account: its leading digits
};

FieldPlan make_plan(FieldPlan::Form form, char letter, int width, bool isSigned = false, int variant = 0,
                    bool monthly = false) {
  FieldPlan plan{form, letter, width, isSigned, variant, monthly, {}};
  return plan;
}

FieldPlan plan_fixed_field(Rng& rng) {
  static const std::vector<FieldPlan::Form> kForms = {
      FieldPlan::Kana,   FieldPlan::Letters, FieldPlan::Code,  FieldPlan::Jef,    FieldPlan::Jef,  FieldPlan::Quantity,
      FieldPlan::Amount, FieldPlan::Amount,  FieldPlan::Half,  FieldPlan::Full,   FieldPlan::Date, FieldPlan::Date,
      FieldPlan::Filler, FieldPlan::Remark,  FieldPlan::Price, FieldPlan::Account};
  FieldPlan plan = make_plan(pick(rng, kForms), 'E', 0);
  plan.isSigned = chance(rng, 0.5);
  switch (plan.form) {
    case FieldPlan::Kana: plan.width = uniform(rng, 10, 24); break;
    case FieldPlan::Letters: plan.width = uniform(rng, 6, 20); break;
    case FieldPlan::Code:
      plan.width = uniform(rng, 5, 8);
      plan.constant = std::string(1, random_of(rng, kEbcdicLetters));
      break;
    case FieldPlan::Jef: plan = make_plan(plan.form, 'J', 2 * uniform(rng, 4, 12)); break;
    case FieldPlan::Quantity: plan = make_plan(plan.form, 'Z', uniform(rng, 4, 9), plan.isSigned); break;
    case FieldPlan::Amount: plan = make_plan(plan.form, 'P', uniform(rng, 4, 8), true); break;
    case FieldPlan::Half: plan = make_plan(plan.form, plan.isSigned ? 'B' : 'U', 2, plan.isSigned); break;
    case FieldPlan::Full: plan = make_plan(plan.form, plan.isSigned ? 'B' : 'U', 4, plan.isSigned); break;
    case FieldPlan::Date: {
      int variant = pick(rng, std::vector<int>{8, 8, 7, 6, 4});
      plan = make_plan(plan.form, variant == 4 ? 'P' : 'Z', variant, false, variant, chance(rng, 0.7));
      break;
    }
    case FieldPlan::Filler: plan = make_plan(plan.form, 'S', uniform(rng, 2, 12), false, uniform(rng, 0, 2)); break;
    case FieldPlan::Remark: plan = make_plan(plan.form, 'K', uniform(rng, 6, 16)); break;
    case FieldPlan::Price: plan = make_plan(plan.form, 'N', uniform(rng, 6, 10)); break;
    case FieldPlan::Account:
      plan = make_plan(plan.form, 'Z', uniform(rng, 7, 10));
      plan.constant = std::to_string(uniform(rng, 1, 9)) + decimal(uniform(rng, 0, 99), 2);
      break;
  }
  return plan;
}

// A day as digits: YYYYMMDD, CYYMMDD or YYMMDD; a monthly file keeps the
// year and month of yearMonth.
std::string date_digits(Rng& rng, const FieldPlan& plan, int yearMonth) {
  int year = plan.monthly ? yearMonth / 100 : uniform(rng, 2019, 2027);
  int month = plan.monthly ? yearMonth % 100 : uniform(rng, 1, 12);
  int day = uniform(rng, 1, 28);
  std::string yyyymmdd = decimal(year, 4) + decimal(month, 2) + decimal(day, 2);
  if (plan.variant == 8) return yyyymmdd;
  if (plan.variant == 6) return yyyymmdd.substr(2);
  return std::string(1, year >= 2000 ? '1' : '0') + yyyymmdd.substr(2);
}

std::string fixed_value(Rng& rng, const FieldPlan& plan, int yearMonth) {
  bool negative = plan.isSigned && chance(rng, 0.15);
  switch (plan.form) {
    case FieldPlan::Kana: return padded_words(rng, kEbcdicKana, plan.width, '\x40');
    case FieldPlan::Letters: return padded_words(rng, kEbcdicLetters, plan.width, '\x40');
    case FieldPlan::Code: return plan.constant + zoned(decimal(uniform(rng, 1, 9999), plan.width - 1), false, false);
    case FieldPlan::Jef: return kanji(rng, plan.width, false, "\x40\x40");
    case FieldPlan::Quantity: return zoned(decimal(uniform(rng, 0, 99999), plan.width), plan.isSigned, negative);
    case FieldPlan::Amount: return packed(decimal(uniform(rng, 0, 9999999), 2 * plan.width - 1), true, negative);
    case FieldPlan::Half: return big_endian(negative ? -uniform(rng, 1, 300) : uniform(rng, 0, 2000), 2);
    case FieldPlan::Full: return big_endian(negative ? -uniform(rng, 1, 5000) : uniform(rng, 0, 150000), 4);
    case FieldPlan::Date: {
      std::string digits = date_digits(rng, plan, yearMonth);
      return plan.variant == 4 ? packed(digits, false, false) : zoned(digits, false, false);
    }
    case FieldPlan::Filler: return std::string(static_cast<size_t>(plan.width), "\x40\xF0\x00"[plan.variant]);
    case FieldPlan::Remark:
      return chance(rng, 0.5) ? std::string(static_cast<size_t>(plan.width), ' ') : kanji(rng, plan.width, true, " ");
    case FieldPlan::Price: return decimal(uniform(rng, 100, 99999), plan.width);
    case FieldPlan::Account: {
      std::string rest = decimal(uniform(rng, 0, 999999), plan.width - static_cast<int>(plan.constant.size()));
      return zoned(plan.constant + rest, false, false);
    }
  }
  return {};
}

// A kind of record: its key (2 EBCDIC bytes, an S field) and its fields up to length bytes.
struct KindPlan {
  std::string key;
  std::vector<FieldPlan> fields;
};

// The filler bytes (blank, zero, low-value) a neighbour's padding would
// not take in: the blanks after E and J text, the zeros before Z and the
// low-values before P and B numbers make a filler part of that field.
bool filler_fits(int variant, const FieldPlan* before, const FieldPlan* after) {
  auto is = [](const FieldPlan* plan, const char* letters) {
    return plan && std::string(letters).find(plan->letter) != std::string::npos;
  };
  if (variant == 0) return !is(before, "EJ");
  if (variant == 1) return !is(after, "Z");
  return !is(after, "PBU");
}

// Fields that fill length bytes after a key (keyed) or from the record's
// start, none wider than what is left; two fillers side by side are one run.
std::vector<FieldPlan> plan_fields(Rng& rng, size_t length, bool keyed) {
  std::vector<FieldPlan> fields;
  size_t used = 0;
  while (used < length) {
    FieldPlan plan = plan_fixed_field(rng);
    size_t left = length - used;
    if (static_cast<size_t>(plan.width) > left) plan = make_plan(FieldPlan::Filler, 'S', static_cast<int>(left));
    // The first is no filler (it would run into the key), nor a code at the
    // record's start (a letter that never changes there reads as a record type).
    bool leading = plan.form == FieldPlan::Filler || (plan.form == FieldPlan::Code && !keyed);
    if (fields.empty() && leading && left > 12) continue;
    if (!fields.empty() && plan.form == FieldPlan::Filler && fields.back().form == FieldPlan::Filler) {
      fields.back().width += plan.width;
    } else {
      fields.push_back(plan);
    }
    used += static_cast<size_t>(plan.width);
  }
  for (size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].form != FieldPlan::Filler) continue;
    const FieldPlan* before = i > 0 ? &fields[i - 1] : nullptr;
    const FieldPlan* after = i + 1 < fields.size() ? &fields[i + 1] : nullptr;
    while (!filler_fits(fields[i].variant, before, after)) fields[i].variant = (fields[i].variant + 1) % 3;
  }
  return fields;
}

std::vector<ExtractField> layout_of(const KindPlan& kind) {
  std::vector<ExtractField> fields;
  size_t offset = 0;
  if (!kind.key.empty()) {
    fields.push_back({0, kind.key.size(), 'S'});
    offset = kind.key.size();
  }
  for (const FieldPlan& plan : kind.fields) {
    auto width = static_cast<size_t>(plan.width);
    fields.push_back({offset, width, plan.letter, plan.form == FieldPlan::Date});
    offset += width;
  }
  return fields;
}

std::string record_of(Rng& rng, const KindPlan& kind, int yearMonth) {
  std::string record = kind.key;
  for (const FieldPlan& plan : kind.fields) record += fixed_value(rng, plan, yearMonth);
  return record;
}

std::string ebcdic_key(char letter, char second) {
  auto code = [](char c) {
    if (c >= '0' && c <= '9') return static_cast<char>(0xF0 + (c - '0'));
    return kEbcdicLetters[static_cast<size_t>(c - 'A')];
  };
  return std::string{code(letter), code(second)};
}

// The header and trailer kinds: a JEF name, a date, a count, an amount, blanks.
KindPlan header_plan(const std::string& key, size_t length) {
  KindPlan kind{key, {make_plan(FieldPlan::Jef, 'J', 20), make_plan(FieldPlan::Date, 'Z', 8, false, 8, true)}};
  kind.fields.push_back(make_plan(FieldPlan::Filler, 'S', static_cast<int>(length - key.size() - 28)));
  return kind;
}

KindPlan trailer_plan(const std::string& key, size_t length) {
  KindPlan kind{key, {make_plan(FieldPlan::Quantity, 'Z', 7), make_plan(FieldPlan::Amount, 'P', 8, true)}};
  kind.fields.push_back(make_plan(FieldPlan::Filler, 'S', static_cast<int>(length - key.size() - 15)));
  return kind;
}

// A fixed-length extract: keyed pages of header, details and trailer, or a
// file header and trailer found only by their place.
GeneratedExtract fixed_extract(Rng& rng) {
  GeneratedExtract file;
  bool keyed = chance(rng, 0.7);
  size_t length = static_cast<size_t>(uniform(rng, 60, 200));
  std::string detailKey = keyed ? ebcdic_key('D', '1') : "";
  std::vector<KindPlan> plans{{detailKey, plan_fields(rng, length - detailKey.size(), keyed)}};
  bool secondDetail = keyed && chance(rng, 0.35);
  if (secondDetail) plans.push_back({ebcdic_key('D', '2'), plan_fields(rng, length - 2, true)});
  size_t header = plans.size();
  plans.push_back(header_plan(keyed ? ebcdic_key('H', 'D') : "", length));
  plans.push_back(trailer_plan(keyed ? ebcdic_key('T', 'R') : "", length));
  for (size_t k = 0; k < plans.size(); ++k) {
    ExtractKind kind{plans[k].key, !keyed && k == header, !keyed && k == header + 1, k > 0 && k < header, {}};
    kind.fields = layout_of(plans[k]);
    file.kinds.push_back(kind);
  }
  int yearMonth = uniform(rng, 2020, 2027) * 100 + uniform(rng, 1, 12);
  int pages = keyed ? uniform(rng, 1, 40) : 1;
  int perPage = keyed ? uniform(rng, 15, 80) : uniform(rng, 300, 3000);
  double share = secondDetail ? uniform(rng, 15, 45) / 100.0 : 0;
  auto add = [&](size_t kind) {
    file.records.push_back(record_of(rng, plans[kind], yearMonth));
    file.kindOf.push_back(kind);
  };
  for (int page = 0; page < pages; ++page) {
    add(header);
    for (int r = 0; r < perPage; ++r) add(chance(rng, share) ? 1 : 0);
    add(header + 1);
  }
  file.recordLength = length;
  return file;
}

// Text lines: ASCII codes and names, Shift-JIS names padded with
// full-width blanks, numbers and dates right-aligned after a blank.
struct LineField {
  char letter;
  int width;
  int form;  // K: 0 a code of letters, 1 words, 2 a kanji name; N: 0 a number, 1 a date
};

std::string line_value(Rng& rng, const LineField& field, int yearMonth) {
  auto width = static_cast<size_t>(field.width);
  if (field.letter == 'K') {
    if (field.form == 2) return kanji(rng, field.width, true, "\x81\x40");
    if (field.form == 1) {
      static const std::string kWords = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
      return padded_words(rng, kWords, field.width, ' ');
    }
    std::string code;
    for (size_t i = 0; i < width; ++i) code += random_of(rng, kAsciiLetters);
    return code;
  }
  std::string digits = field.form == 1
                           ? decimal(yearMonth * 100 + uniform(rng, 1, 28), 8)
                           : std::to_string(uniform(rng, 0, 1) ? uniform(rng, 1, 999) : uniform(rng, 1000, 999999));
  digits = digits.substr(0, width - 1);
  return std::string(width - digits.size(), ' ') + digits;
}

GeneratedExtract lines_extract(Rng& rng) {
  GeneratedExtract file;
  file.format = RecordFormat::Lines;
  file.lineEnd = chance(rng, 0.5) ? "\r\n" : "\n";
  std::vector<LineField> plans;
  for (int count = uniform(rng, 4, 9); count > 0; --count) {
    bool afterCode = !plans.empty() && plans.back().letter == 'K' && plans.back().form == 0;
    LineField field{afterCode || chance(rng, 0.5) ? 'N' : 'K', 0, 0};
    if (field.letter == 'K') {
      // A code of letters comes first or after a number, and a number follows it.
      bool codeFits = (plans.empty() || plans.back().letter == 'N') && count > 1;
      field.form = codeFits ? uniform(rng, 0, 2) : uniform(rng, 1, 2);
      field.width = field.form == 0   ? uniform(rng, 2, 4)
                    : field.form == 1 ? uniform(rng, 8, 20)
                                      : 2 * uniform(rng, 4, 10);
    } else {
      field.form = chance(rng, 0.3);
      field.width = field.form == 1 ? 9 : uniform(rng, 6, 10);
    }
    plans.push_back(field);
  }
  ExtractKind main;
  size_t offset = 0;
  for (const LineField& field : plans) {
    main.fields.push_back(
        {offset, static_cast<size_t>(field.width), field.letter, field.letter == 'N' && field.form == 1});
    offset += static_cast<size_t>(field.width);
  }
  file.kinds.push_back(main);
  bool titled = chance(rng, 0.5);
  if (titled) file.kinds.push_back({"", true, false, false, {}});
  int yearMonth = uniform(rng, 2020, 2027) * 100 + uniform(rng, 1, 12);
  bool trims = chance(rng, 0.3);
  if (titled) {
    file.records.push_back("SALES LIST " + std::to_string(yearMonth) + "  PAGE 1");
    file.kindOf.push_back(1);
  }
  for (int count = uniform(rng, 200, 3000); count > 0; --count) {
    std::string line;
    for (const LineField& field : plans) line += line_value(rng, field, yearMonth);
    if (trims) line.erase(line.find_last_not_of(' ') + 1);
    file.records.push_back(line);
    file.kindOf.push_back(0);
  }
  for (const std::string& line : file.records) file.recordLength = std::max(file.recordLength, line.size());
  return file;
}

}  // namespace

std::string GeneratedExtract::bytes() const {
  std::string all;
  for (const std::string& record : records) all += format == RecordFormat::Lines ? record + lineEnd : record;
  return all;
}

GeneratedExtract generate_extract(std::mt19937_64& rng) {
  return chance(rng, 0.2) ? lines_extract(rng) : fixed_extract(rng);
}
