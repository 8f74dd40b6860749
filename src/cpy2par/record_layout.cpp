#include "cpy2par/record_layout.h"

#include <algorithm>
#include <map>

#include "cpy2par/copybook_tokens.h"
#include "cpy2par/edited_picture.h"
#include "cpy2par/ruler_check.h"
#include "definition/conversion_definition.h"
#include "definition/parameter_reader.h"
#include "platform/cp932.h"

namespace {

// What a group passes to the items under it.
struct Inherited {
  Usage usage = Usage::Unset;
  SignPlace sign = SignPlace::Unset;
  bool signSeparate = false;
  std::vector<int> subscripts;
};

// The field an elementary item gives, before its place is known.
struct FieldKind {
  char letter = 'S';
  long length = 0;
  int decimals = 0;
  std::string reason;
  long alignment = 1;  // of a SYNC item
  int pointRight = 0;
  bool pastDigits = false;
  bool edited = false;
  std::string textNote;
};

const char* usage_name(Usage usage) {
  switch (usage) {
    case Usage::Dbcs: return "DISPLAY-1";
    case Usage::National: return "NATIONAL";
    case Usage::Packed: return "COMP-3";
    case Usage::Binary: return "COMP";
    case Usage::Float4: return "COMP-1";
    case Usage::Float8: return "COMP-2";
    case Usage::FloatShort: return "FLOAT-SHORT";
    case Usage::FloatLong: return "FLOAT-LONG";
    default: return "DISPLAY";
  }
}

// Text of a picture: E of its positions; J (DBCS, as IBM's default
// NSYMBOL(DBCS) makes PIC N) or W (UTF-16, PIC N USAGE NATIONAL) of two
// bytes a character. From an ASCII system E and J text is Shift-JIS, K.
bool text_kind(const Picture& picture, Usage usage, bool ascii, FieldKind& kind, std::string& error) {
  bool national = picture.category == Picture::National;
  bool nationalUsage = usage == Usage::Dbcs || usage == Usage::National;
  if (usage != Usage::Display && !(national && nationalUsage)) {
    error = std::string("usage ") + usage_name(usage) + " does not go with this picture";
    return false;
  }
  kind.letter = !national ? 'E' : usage == Usage::National && !picture.graphic ? 'W' : 'J';
  if (ascii && kind.letter != 'W') kind.letter = 'K';
  kind.length = national ? 2L * picture.positions : picture.positions;
  if (kind.length > kMaxFieldLength)
    kind.reason = "text of " + std::to_string(kind.length) + " bytes, over the " + std::to_string(kMaxFieldLength) +
                  " a field can hold";
  return true;
}

// A numeric-edited picture: R, the number its EBCDIC text prints (from an
// ASCII system N, which takes no currency sign), with the decimals of its
// V; text, with a note, when it prints what no number text has.
bool edited_kind(const Picture& picture, bool ascii, FieldKind& kind, std::string& error) {
  if (!text_kind(picture, Usage::Display, ascii, kind, error)) return false;
  if (!kind.reason.empty()) return true;
  EditedReading reading = read_edited_picture(picture.editSymbols, !ascii);
  char letter = ascii ? 'N' : 'R';
  if (reading.readable &&
      (reading.decimals > 9 || !ruler_accepts(letter, kind.length, decimals_setting(reading.decimals))))
    reading = {false, 0, "more than 9 decimals"};
  if (!reading.readable) {
    kind.textNote = reading.why;
    return true;
  }
  kind.letter = letter;
  kind.decimals = reading.decimals;
  kind.edited = true;
  return true;
}

// Bytes of a binary item of so many digits: 2, 4 or 8.
long binary_length(int digits) { return digits <= 4 ? 2 : digits <= 9 ? 4 : 8; }

// A DISPLAY number: Z with the sign in the last digit's zone, M and T with
// a sign byte before or after the digits, Y with the sign in the first
// digit's zone; N, ASCII digits, for an unsigned number from an ASCII system.
char display_letter(bool separate, bool isSigned, SignPlace sign, bool ascii) {
  if (separate) return sign == SignPlace::Leading ? 'M' : 'T';
  if (isSigned && sign == SignPlace::Leading) return 'Y';
  return ascii && !isSigned ? 'N' : 'Z';
}

// Why a number field's decimals (or P positions) cannot be written, or "":
// P positions before the digits give decimals, written with a sign where
// they pass the digits the field holds (PPP999, "Z+6"), and P positions
// after them move the point right ("Z-3"); a signed setting takes three
// columns.
std::string scaled_reason(const Picture& picture, FieldKind& kind) {
  if (picture.scalingPlace == Picture::ScalingElsewhere) return "P scaling positions";
  if (picture.scalingPlace == Picture::ScalingBefore) kind.decimals += picture.scaling + picture.integerDigits;
  if (picture.scalingPlace == Picture::ScalingAfter) kind.pointRight = picture.scaling;
  if (kind.decimals > 9) return "more than 9 decimals";
  if (kind.pointRight > 9) return "P scaling of more than 9 positions";
  if ((kind.decimals == 0 && kind.pointRight == 0) ||
      ruler_accepts(kind.letter, kind.length, decimals_setting(kind.decimals, kind.pointRight)))
    return "";
  kind.pastDigits = picture.scalingPlace == Picture::ScalingBefore;
  if (kind.pastDigits && ruler_accepts(kind.letter, kind.length, decimals_setting(kind.decimals, 0, true))) return "";
  if (picture.scalingPlace == Picture::NoScaling)
    return std::to_string(kind.decimals) + " decimals in " + std::to_string(kind.length) +
           " bytes, more than the converter takes";
  return "P scaling in " + std::to_string(kind.length) + " bytes; a scaled field takes 3 at least";
}

bool number_kind(const DataItem& item, const Inherited& inherited, Usage usage, const LayoutChoices& choices,
                 FieldKind& kind, std::string& error) {
  const Picture& picture = item.picture;
  int digits = picture.integerDigits + picture.fractionDigits;
  // A group's SIGN clause goes to the signed items under it; an item's own
  // clause holds even on a picture without S, whose separate sign still
  // takes its byte.
  bool ownSign = item.sign != SignPlace::Unset;
  bool signed_ = picture.isSigned || ownSign;
  SignPlace sign = ownSign ? item.sign : inherited.sign;
  bool separate = signed_ && (ownSign ? item.signSeparate : inherited.signSeparate);
  kind.decimals = picture.fractionDigits;
  switch (usage) {
    case Usage::Display:
      kind.letter = display_letter(separate, signed_, sign, choices.ascii);
      kind.length = digits + (separate ? 1 : 0);
      break;
    case Usage::Dbcs:
    case Usage::National:
      kind.length = 2L * digits;
      kind.reason = std::string("digits of usage ") + usage_name(usage);
      break;
    case Usage::Packed:
      kind.letter = 'P';
      kind.length = digits / 2 + 1;
      break;
    default:
      if (digits > 18) {
        error = "a binary item of more than 18 digits";
        return false;
      }
      kind.letter = picture.isSigned ? 'B' : 'U';
      kind.length = binary_length(digits);
      kind.alignment = kind.length;
      break;
  }
  if (kind.reason.empty() && kind.length > kMaxFieldLength)
    kind.reason = "a number of " + std::to_string(kind.length) + " bytes, over the " + std::to_string(kMaxFieldLength) +
                  " a field can hold";
  // P positions of a field that cannot be a number field anyway keep the reason they always gave.
  kind.reason = kind.reason.empty()   ? scaled_reason(picture, kind)
                : picture.scaling > 0 ? "P scaling positions"
                                      : kind.reason;
  return true;
}

// True when name (CP932) holds DATE, in any case, or 日付, from a character's start.
bool names_a_date(const std::string& name) {
  static const std::string kKanji = cp932::from_utf8("日付");
  for (size_t at = 0; at < name.size(); at += cp932::is_lead_byte(static_cast<unsigned char>(name[at])) ? 2 : 1) {
    if (name.compare(at, kKanji.size(), kKanji) == 0) return true;
    if (upper_word(name.substr(at, 4)) == "DATE") return true;
  }
  return false;
}

// A number field whose name says it is a date and whose picture has the
// six to eight digits of one, without decimals. A PIC 9(6) COMP-3 is left
// out: its four bytes hold seven digits, which the date letter reads as
// CYYMMDD.
bool is_date_item(const DataItem& item, const FieldKind& kind) {
  const Picture& picture = item.picture;
  int digits = picture.integerDigits;
  if (!kind.reason.empty() || !is_number_type(kind.letter) || picture.fractionDigits > 0 || picture.scaling > 0)
    return false;
  if (digits < 6 || digits > 8 || (kind.letter == 'P' && digits == 6)) return false;
  return names_a_date(item.name);
}

// A floating-point item: H (IBM hexadecimal) or I (IEEE binary) of 4 or 8 bytes.
bool float_kind(const DataItem& item, Usage usage, const LayoutChoices& choices, FieldKind& kind, std::string& error) {
  if (item.hasPicture) return error = std::string(usage_name(usage)) + " items take no PICTURE", false;
  kind.length = kind.alignment = usage == Usage::Float4 || usage == Usage::FloatShort ? 4 : 8;
  bool ieee = usage == Usage::FloatShort || usage == Usage::FloatLong || choices.ieeeFloat;
  kind.letter = ieee ? 'I' : 'H';
  return true;
}

bool field_kind(const DataItem& item, const Inherited& inherited, const LayoutChoices& choices, FieldKind& kind,
                std::string& error) {
  Usage usage = item.usage != Usage::Unset ? item.usage : inherited.usage;
  if (usage == Usage::Unset) usage = Usage::Display;
  if (usage == Usage::Float4 || usage == Usage::Float8 || usage == Usage::FloatShort || usage == Usage::FloatLong)
    return float_kind(item, usage, choices, kind, error);
  if (!item.hasPicture) return error = "an elementary item needs a PICTURE", false;
  if (item.picture.category == Picture::Numeric) return number_kind(item, inherited, usage, choices, kind, error);
  if (item.picture.category == Picture::NumericEdited && usage != Usage::Display)
    return error = std::string("usage ") + usage_name(usage) + " does not go with an edited picture", false;
  if (item.picture.category == Picture::NumericEdited) return edited_kind(item.picture, choices.ascii, kind, error);
  return text_kind(item.picture, usage, choices.ascii, kind, error);
}

std::string subscripted(const std::string& name, const std::vector<int>& subscripts) {
  if (subscripts.empty()) return name;
  std::string text = name + "(";
  for (size_t i = 0; i < subscripts.size(); ++i) text += (i ? "," : "") + std::to_string(subscripts[i]);
  return text + ")";
}

// What a group passes to its children: its own usage and sign where it
// gives them, else what it inherited.
Inherited passed_on(const DataItem& group, const Inherited& inherited) {
  Inherited inner = inherited;
  if (group.usage != Usage::Unset) inner.usage = group.usage;
  if (group.sign != SignPlace::Unset) {
    inner.sign = group.sign;
    inner.signSeparate = group.signSeparate;
  }
  return inner;
}

// The longest record a ruler line describes.
constexpr long long kLongestRecord = kMaxParameterLineBytes - 1;
// Far past any record a parameter file holds, and far from overflow.
constexpr long long kFar = 1LL << 40;

// The bytes an item takes with its OCCURS multiplied out, before anything
// is expanded: SYNC slack and longer REDEFINES are left aside, so it takes
// no fewer. Saturates at kFar.
long long measured_length(const DataItem& item, const Inherited& inherited, const LayoutChoices& choices) {
  long long one = 0;
  if (item.children.empty()) {
    FieldKind kind;
    std::string error;
    if (field_kind(item, inherited, choices, kind, error)) one = kind.length;
  } else {
    Inherited inner = passed_on(item, inherited);
    for (const DataItem& child : item.children)
      if (child.redefines.empty()) one = std::min(kFar, one + measured_length(child, inner, choices));
  }
  long long times = std::max(item.occurs, 1);
  return one > kFar / times ? kFar : one * times;
}

class Layout {
 public:
  Layout(const DataItem& root, const LayoutChoices& choices, RecordLayout& record, CopybookFault& fault)
      : root_(root), choices_(choices), record_(record), fault_(fault) {}

  bool item(const DataItem& item, const Inherited& inherited, long& offset, std::vector<LaidField>& out);

 private:
  bool elementary(const DataItem& item, const Inherited& inherited, long& offset, std::vector<LaidField>& out);
  bool children(const DataItem& group, const Inherited& inherited, long& offset, std::vector<LaidField>& out);
  // The first definition of the bytes an alternative redefines, with its offset and end.
  struct Definition {
    std::string name;
    long start = 0;
    long end = 0;
  };
  bool alternative(const DataItem& item, const Inherited& inherited, const Definition& base, bool ofRecord, long& end);
  bool fits(const DataItem& item, const Inherited& inherited, long offset);

  const DataItem& root_;
  const LayoutChoices& choices_;
  RecordLayout& record_;
  CopybookFault& fault_;
};

// An OCCURS item is measured before it is expanded: one that would carry
// the record past what a ruler line holds is refused at its line, so that
// no copybook makes more fields than a record can have.
bool Layout::fits(const DataItem& item, const Inherited& inherited, long offset) {
  if (item.occurs == 0) return true;
  long long end = std::min(kFar, offset + measured_length(item, inherited, choices_));
  if (end <= kLongestRecord) return true;
  std::string bytes = end >= kFar ? "more than " + std::to_string(kFar) : std::to_string(end);
  fault_ = {item.line,
            "with this OCCURS record " + record_.name + " has " + bytes + " bytes; a ruler line holds " +
                std::to_string(kLongestRecord),
            item.source};
  return false;
}

bool Layout::item(const DataItem& item, const Inherited& inherited, long& offset, std::vector<LaidField>& out) {
  if (!fits(item, inherited, offset)) return false;
  if (!item.children.empty()) {
    Inherited inner = passed_on(item, inherited);
    for (int copy = 1; copy <= std::max(item.occurs, 1); ++copy) {
      Inherited occurrence = inner;
      if (item.occurs > 0) occurrence.subscripts.push_back(copy);
      if (!children(item, occurrence, offset, out)) return false;
    }
  } else if (!elementary(item, inherited, offset, out)) {
    return false;
  }
  if (!item.dependingOn.empty())
    record_.varyingTables.push_back({subscripted(item.name, inherited.subscripts), item.dependingOn, item.occursLeast,
                                     item.occurs, offset, item.line, item.source});
  return true;
}

bool Layout::elementary(const DataItem& item, const Inherited& inherited, long& offset, std::vector<LaidField>& out) {
  FieldKind kind;
  std::string error;
  if (!field_kind(item, inherited, choices_, kind, error)) {
    fault_ = {item.line, error, item.source};
    return false;
  }
  bool filler = item.is_filler();
  for (int copy = 1; copy <= std::max(item.occurs, 1); ++copy) {
    long slack = item.synchronized ? (kind.alignment - offset % kind.alignment) % kind.alignment : 0;
    if (slack > 0) out.push_back({"(SYNC slack)", offset, slack, 'S', 0, "", item.line, item.source});
    offset += slack;
    std::vector<int> subscripts = inherited.subscripts;
    if (item.occurs > 0) subscripts.push_back(copy);
    LaidField field{filler ? "FILLER" : subscripted(item.name, subscripts),
                    offset,
                    kind.length,
                    kind.letter,
                    kind.decimals,
                    kind.reason,
                    item.line,
                    item.source};
    if (filler) field.reason.clear();
    if (filler || !kind.reason.empty()) field.letter = 'S';
    field.isDate = !filler && is_date_item(item, kind);
    field.isSigned = item.picture.isSigned;
    field.pointRight = kind.pointRight;
    field.pastDigits = kind.pastDigits;
    field.edited = kind.edited;
    if (!filler && kind.reason.empty()) field.textNote = kind.textNote;
    if (item.occurs == 0 && !item.conditions.empty()) field.conditions = &item.conditions;
    out.push_back(field);
    offset += kind.length;
  }
  return true;
}

bool Layout::children(const DataItem& group, const Inherited& inherited, long& offset, std::vector<LaidField>& out) {
  std::map<std::string, Definition> starts;  // of the items so far, by upper-case name
  for (const DataItem& child : group.children) {
    long start = offset;
    if (!child.redefines.empty()) {
      auto found = starts.find(upper_word(child.redefines));
      if (found == starts.end()) {
        fault_ = {child.line, "REDEFINES " + child.redefines + " names no item before it at this level", child.source};
        return false;
      }
      Definition base = found->second;
      long end = base.start;
      if (!alternative(child, inherited, base, &group == &root_, end)) return false;
      if (!child.is_filler()) starts[upper_word(child.name)] = base;
      if (end > offset)
        out.push_back({"(longer REDEFINES)", offset, end - offset, 'S', 0, "", child.line, child.source});
      offset = std::max(offset, end);
      continue;
    }
    if (!item(child, inherited, offset, out)) return false;
    if (!child.is_filler()) starts[upper_word(child.name)] = {child.name, start, offset};
  }
  return true;
}

bool Layout::alternative(const DataItem& item, const Inherited& inherited, const Definition& base, bool ofRecord,
                         long& end) {
  long start = base.start;
  size_t index = record_.alternatives.size();
  record_.alternatives.push_back(
      {item.name, item.redefines, start, 0, item.line, {}, base.name, base.end - base.start, ofRecord});
  std::vector<LaidField> fields;
  end = start;
  if (!this->item(item, inherited, end, fields)) return false;
  record_.alternatives[index].length = end - start;
  record_.alternatives[index].fields = std::move(fields);
  return true;
}

}  // namespace

bool lay_out_record(const DataItem& record, const LayoutChoices& choices, RecordLayout& layout, CopybookFault& fault) {
  layout = {};
  layout.name = record.name;
  Layout builder(record, choices, layout, fault);
  long offset = 0;
  if (!builder.item(record, Inherited{}, offset, layout.fields)) return false;
  layout.length = offset;
  for (const VaryingTable& table : layout.varyingTables) {
    if (!choices.varyingLength || table.end == layout.length) continue;
    fault = {table.line,
             "OCCURS DEPENDING ON that does not end the record: in a record of varying length what follows " +
                 table.name + " moves with its count",
             table.source};
    return false;
  }
  return true;
}
