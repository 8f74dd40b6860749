/*
 * Writes a guessed layout as ruler text. The layout is first fitted to the ruler's limits, then
 * each field adds equally wide pieces to the field and format lines, plus notes where its kind
 * calls for them. For a whole file, the main layout's ruler comes first and the rules of the other
 * kinds are gathered after it, each followed by its own two lines when it has a layout.
 */
#include "guess/guessed_ruler.h"

#include <cstdio>

#include "definition/conversion_definition.h"
#include "platform/cp932.h"

namespace {

// Hexadecimal of up to `most` bytes, "..." after them.
std::string hex_of(const std::string& record, size_t offset, size_t length, size_t most = 8) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (size_t i = offset; i < offset + length && i < offset + most; ++i) {
    auto byte = static_cast<unsigned char>(record[i]);
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0xF];
  }
  // Ten bytes with the default limit give 16 digits and "...".
  return length > most ? hex + "..." : hex;
}

// The limits of one layout: the fields past them become one S field.
void fit_ruler_limits(GuessedLayout& layout) {
  int cells = 0;
  for (size_t i = 0; i < layout.fields.size(); ++i) {
    // S fields use up no cell, so they still pass once the cells are full; the next field that
    // needs a cell starts the merge.
    bool givesCell = kind_letter(layout.fields[i].kind) != 'S';
    if (i + 1 < static_cast<size_t>(kMaxFieldEntries) && !(givesCell && cells == kMaxCellFields)) {
      cells += givesCell;
      continue;
    }
    GuessedField& rest = layout.fields[i];
    rest.kind = FieldKind::Skip;
    // The lengths are summed before resize drops the fields, so the layout covers as many bytes as
    // before.
    for (size_t j = i + 1; j < layout.fields.size(); ++j) rest.length += layout.fields[j].length;
    layout.fields.resize(i + 1);
    return;
  }
}

// Whether a number field can hold four digits: worth thousands separators.
bool wants_separators(const GuessedField& field) {
  switch (field.kind) {
    case FieldKind::Packed:
    case FieldKind::Binary:
    case FieldKind::UnsignedBinary: return field.length >= 2;
    case FieldKind::Zoned:
    case FieldKind::JisNumber: return field.length >= 4;
    default: return false;
  }
}

char format_letter(const GuessedField& field) {
  char letter = kind_letter(field.kind);
  // Tested ahead of the letters, so a date held in a text field gets D, not L.
  if (field.date) return 'D';
  if (letter == 'E' || letter == 'J' || letter == 'K') return 'L';
  return wants_separators(field) ? ',' : ' ';
}

// A note's line: its text (spelled already) with the field's column and a detail.
std::string note_line(const char* format, size_t column, const std::string& detail) {
  char line[200];
  std::snprintf(line, sizeof line, format, column, detail.c_str());
  return line;
}

void add_notes(const GuessedField& field, const RecordSample& sample, bool utf8, std::vector<std::string>& notes) {
  size_t column = field.offset + 1;
  if (field.kind == FieldKind::Constant) {
    // The bytes are the same in every record, so the first one speaks for all; the sample must not
    // be empty.
    std::string hex = hex_of(sample.records.front(), field.offset, field.length);
    notes.push_back(
        note_line(SPELLED(utf8, ";   推定：%zu 桁目からはどのレコードも X'%s' です（レコードの種類か）"), column, hex));
  }
  if (field.kind == FieldKind::MixedEbcdic) {
    notes.push_back(
        note_line(SPELLED(utf8, ";   推定：%zu 桁目からの E 項目に SO/SI (0E/0F) があります%s"), column, ""));
    notes.push_back(SPELLED(utf8, ";         IBM 漢字の混在テキストなら CODEPAGE=IBM-930 などを指定してください"));
  }
}

}  // namespace

GuessedRuler write_guessed_ruler(GuessedLayout layout, const RecordSample& sample, bool utf8) {
  fit_ruler_limits(layout);
  GuessedRuler ruler;
  for (const GuessedField& field : layout.fields) {
    ruler.fieldLine += kind_letter(field.kind);
    // The letter takes the first column and blanks the rest: a packed field of 4 bytes gives "P
    // ". Every length must be at least 1, since the subtraction is unsigned.
    ruler.fieldLine.append(field.length - 1, ' ');
    ruler.formatLine += format_letter(field);
    ruler.formatLine.append(field.length - 1, ' ');
    add_notes(field, sample, utf8, ruler.notes);
  }
  // If the line is all blanks the search returns npos, and npos + 1 is 0, so the whole line is
  // erased.
  ruler.formatLine.erase(ruler.formatLine.find_last_not_of(' ') + 1);
  return ruler;
}

namespace {

// The comment line that says what was seen of a kind, then its rule.
void add_rule(const KindGuess& kind, const GuessedRuler& own, bool utf8, std::vector<std::string>& lines) {
  char line[300];
  // The key's own size is the limit, so it is never shortened to "...": the rule below needs all
  // its bytes.
  std::string hex = hex_of(kind.key, 0, kind.key.size(), kind.key.size());
  switch (kind.place) {
    case KindGuess::Place::FirstRecord:
      lines.push_back(SPELLED(utf8, ";   推定：最初のレコードは形がほかと違います（見出しか）"));
      lines.push_back("LINE1=1");
      return;
    case KindGuess::Place::LastRecord:
      lines.push_back(SPELLED(utf8, ";   推定：最後のレコードは形がほかと違います（件数か）  推定から外しました"));
      return;
    case KindGuess::Place::Key: break;
  }
  // Both texts take column, hex and count in that order, as the one snprintf below serves either.
  const char* seen =
      kind.ownLayout
          ? SPELLED(utf8, ";   推定：%zu 桁目が X'%s' のレコード %zu 件は別のレイアウトです")
          : SPELLED(utf8, ";   推定：%zu 桁目が X'%s' のレコード %zu 件は形がほかと違います（見出しか件数か）");
  std::snprintf(line, sizeof line, seen, kind.keyOffset + 1, hex.c_str(), kind.records);
  lines.push_back(line);
  // The offset goes in as it is, counted from 0, while the comment line above counts from 1:
  // offset 0 reads as column 1 there and LINE2=0 here.
  std::snprintf(line, sizeof line, "LINE2=%zu x\"%s\"", kind.keyOffset, hex.c_str());
  lines.push_back(line);
  if (!kind.ownLayout) return;
  lines.push_back(own.fieldLine);
  lines.push_back(own.formatLine);
}

}  // namespace

GuessedRuler write_guessed_rulers(const FileGuess& guess, bool utf8) {
  GuessedRuler ruler = write_guessed_ruler(guess.layout, guess.sample, utf8);
  for (const KindGuess& kind : guess.kinds) {
    // A kind without its own layout gets an empty ruler, which add_rule returns before reading.
    GuessedRuler own = kind.ownLayout ? write_guessed_ruler(kind.layout, kind.sample, utf8) : GuessedRuler{};
    add_rule(kind, own, utf8, ruler.ruleLines);
  }
  return ruler;
}
