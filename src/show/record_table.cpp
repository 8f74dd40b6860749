/*
 * Prints one record as text on the console: a heading that says which rule or layout took it,
 * then, unless it was skipped, a table with one line per record number, header item and field. The
 * printing recomputes sheet columns and byte offsets by walking the definition, and looks up each
 * cell and its flaw by that column in the captured row and flaw list. The row must therefore
 * already be filled for this record, with the same column order as the walk here. Nothing is
 * converted again, and the record is only read.
 */
#include "show/record_table.h"

#include <algorithm>
#include <cstdio>

#include "platform/console.h"
#include "show/shown_value.h"

namespace {

// The bytes of a field shown in full up to this many.
constexpr size_t kShownBytes = 16;

// At 16 bytes the result is 32 digits, and the three dots of a longer field make 35, just the
// width say_field_start gives this column.
std::string hex_text(const unsigned char* bytes, size_t length) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (size_t i = 0; i < length && i < kShownBytes; ++i) {
    hex += kDigits[bytes[i] >> 4];
    hex += kDigits[bytes[i] & 0xF];
  }
  return length > kShownBytes ? hex + "..." : hex;
}

// The letter and decimals as a ruler writes them ("Z2", a scale "Z-3").
std::string type_text(char typeLetter, uint8_t decimals, uint8_t pointRight = 0) {
  std::string text(1, typeLetter);
  // A scale takes the place of the decimals, which are then not shown.
  if (pointRight > 0) return text + "-" + std::to_string(pointRight);
  if (decimals != kNoDecimals) text += std::to_string(decimals);
  return text;
}

// Offsets count from 0 and the columns shown from 1, both ends included: offset 4 with length 3
// gives "5-7".
std::string columns_text(long offset, long length) {
  return std::to_string(offset + 1) + "-" + std::to_string(offset + length);
}

// The first flaw noted for a column wins. The list pointer must not be null once a cell is shown.
ValueFlaw flaw_at(const ShownRecord& record, int column) {
  for (const NotedCell& cell : *record.flaws) {
    if (cell.column == column) return cell.flaw;
  }
  return ValueFlaw::None;
}

void say_flaw(ValueFlaw flaw) {
  if (flaw == ValueFlaw::UnmappedKanji) SAY("  ［〓：変換できない漢字コード］");
  if (flaw == ValueFlaw::UnreadableNumber) SAY("  ［数値として読めません］");
  if (flaw == ValueFlaw::UnassignedEbcdic) SAY("  ［文字のない EBCDIC コード］");
  if (flaw == ValueFlaw::NotADate) SAY("  ［日付として読めません］");
  if (flaw == ValueFlaw::CutCharacter) SAY("  ［切れた 2 バイト文字の半分を空白にしました］");
  if (flaw == ValueFlaw::ControlCharacter) SAY("  ［制御文字（TAB、LF など）があります］");
  if (flaw == ValueFlaw::PointAndDecimals) SAY("  ［小数点があり、小数桁でさらに小さくしました］");
}

// The cell at column as the sheet shows it, or what stands in its place.
void say_cell(const ShownRecord& record, int column) {
  const CapturedCell& cell = record.row->at(column);
  if (cell.kind == CellKind::None) {
    SAY("（セルなし）");
  } else if (cell.kind == CellKind::Blank) {
    SAY("（空のセル）");
  } else if (cell.kind == CellKind::Label && cell.text.empty()) {
    // An empty label would otherwise print nothing and look like a missing cell.
    SAY("（空のラベル）");
  } else {
    std::string text = shown_cell(cell, console::utf8_texts());
    console::write(text.data(), text.size());
  }
  say_flaw(flaw_at(record, column));
}

// The blanks follow the widths in say_field_start, with a kanji or kana taking two places: 桁 and
// ten blanks fill the ten of the columns and the gap of two. Change both together.
void say_table_heading() { SAY("  番号  桁          長さ  型   書式  データ (16進)                        セル\n"); }

void say_field_start(const std::string& number, const std::string& columns, long length, const std::string& type,
                     char format, const std::string& hex) {
  SAY("  %4s  %-10s  %4ld  %-3s  %-4c  %-35s  ", number.c_str(), columns.c_str(), length, type.c_str(), format,
      hex.c_str());
}

// The header items' cells lead the row; the bytes they were taken from
// belong to the record that gave them.
void say_header_items(const ShownRecord& record, const ConversionDefinition& definition) {
  int column = definition.locateColumn + (definition.recordNumbers ? 1 : 0);
  // One count runs through both lists, so with two HEAD1 items the first HEAD2 item is H3.
  int number = 0;
  auto say_items = [&](const std::vector<HeaderItem>& items, const char* kind) {
    for (const HeaderItem& item : items) {
      std::string name = std::string(kind) + std::to_string(++number);
      say_field_start(name, columns_text(item.dataOffset, item.dataLength), item.dataLength,
                      type_text(item.typeLetter, item.decimals), item.formatLetter, "");
      if (record.decision.withHeaders) {
        say_cell(record, column);
      } else {
        SAY("（この行には出しません）");
      }
      SAY("\n");
      ++column;
    }
  };
  say_items(definition.head1Items, "H");
  say_items(definition.head2Items, "H");
}

// One field: its bytes as far as the record has them, and its cell.
void say_field(const ShownRecord& record, const FieldSpec& field, int number, long offset, int& column) {
  long length = field.length;
  // The part of the field the record really holds: for a record of 10 bytes, a field of 4 at
  // offset 8 has 2 present, and one at offset 12 has 0.
  long present = std::clamp<long>(static_cast<long>(record.length) - offset, 0, length);
  bool past = record.varying && present == 0;
  // The offset is capped at the record's length so that the pointer never goes beyond the end of
  // its bytes.
  std::string hex =
      hex_text(record.bytes + std::min<long>(offset, static_cast<long>(record.length)), static_cast<size_t>(present));
  char format = field.typeLetter == 'S' ? ' ' : field.formatLetter;
  say_field_start(std::to_string(number), columns_text(offset, length), length,
                  type_text(field.typeLetter, field.decimals, field.pointRight), format, hex);
  // An S field has no cell, so it returns before the column moves on and the next field takes this
  // column.
  if (field.typeLetter == 'S') {
    SAY("-\n");
    return;
  }
  if (past) {
    SAY("（セルなし：レコードの外）");
  } else {
    say_cell(record, column);
    if (record.varying && present < length) SAY("  ［レコードの終わりで切れています］");
  }
  SAY("\n");
  // A field past the record's end still uses up its column.
  ++column;
}

void say_fields(const ShownRecord& record, const ConversionDefinition& definition) {
  const FieldLayout& layout = definition.layouts[record.decision.layoutIndex];
  // Header items keep their columns even on a row that does not carry them: from column 2, with
  // record numbers and three items, the fields start at 6.
  int column =
      definition.locateColumn + (definition.recordNumbers ? 1 : 0) + definition.head1Count() + definition.head2Count();
  long offset = 0;
  for (int i = 0; i < layout.fieldCount; ++i) {
    const FieldSpec& field = layout.fields[static_cast<size_t>(i)];
    say_field(record, field, i + 1, offset, column);
    // S fields count here too, since their bytes are in the record.
    offset += field.length;
  }
  if (record.varying && static_cast<long>(record.length) > offset)
    SAY("  （項目定義より %ld バイト長いレコードです：超えた部分は変換しません）\n",
        static_cast<long>(record.length) - offset);
}

// RECNO: the record's number leads the row.
void say_record_number(const ShownRecord& record, const ConversionDefinition& definition) {
  SAY("  %4s  %-10s  %4s  %-3s  %-4s  %-35s  ", "R", "RECNO", "", "", "", "");
  say_cell(record, definition.locateColumn);
  SAY("\n");
}

// Tells by address, not by content: the decision must point at the rule inside the definition, as
// a copy would be named LINE2.
bool is_line1(const LineRule* rule, const ConversionDefinition& definition) {
  const auto& rules = definition.line1Rules;
  return !rules.empty() && rule >= rules.data() && rule < rules.data() + rules.size();
}

// Which rule decided, as the parameter file gives it.
std::string rule_text(const LineRule& rule, const ConversionDefinition& definition) {
  std::string text = is_line1(&rule, definition) ? "LINE1=" + std::to_string(rule.lineNumber) : "LINE2";
  return text;
}

void say_heading(const ShownRecord& record, const ConversionDefinition& definition,
                 const std::string& unprocessedName) {
  SAY("レコード %lld（%zu バイト）：", static_cast<long long>(record.number), record.length);
  const LineRule* rule = record.decision.rule;
  // Without a rule, a skip comes from the INCLUDE keys; otherwise the main layout took the record.
  if (!rule && record.decision.disposition == RecordDisposition::Skip) {
    if (unprocessedName.empty()) {
      SAY("INCLUDEのキーに合わないため変換しません\n");
    } else {
      SAY("INCLUDEのキーに合わないため変換せず、未処理データファイル[ %s ]へ\n", unprocessedName.c_str());
    }
    return;
  }
  if (!rule) {
    SAY("主レイアウト\n");
    return;
  }
  std::string name = rule_text(*rule, definition);
  if (record.decision.disposition != RecordDisposition::Skip) {
    SAY("%s（%d 行目）のレイアウト\n", name.c_str(), rule->definitionLine);
  } else if (unprocessedName.empty()) {
    SAY("%s（%d 行目）により変換しません\n", name.c_str(), rule->definitionLine);
  } else {
    SAY("%s（%d 行目）により変換せず、未処理データファイル[ %s ]へ\n", name.c_str(), rule->definitionLine,
        unprocessedName.c_str());
  }
}

}  // namespace

void say_shown_record(const ShownRecord& record, const ConversionDefinition& definition,
                      const std::string& unprocessedName) {
  say_heading(record, definition, unprocessedName);
  // A skipped record has no row of its own, so its cells must not be looked up.
  if (record.decision.disposition != RecordDisposition::Skip) {
    say_table_heading();
    if (definition.recordNumbers) say_record_number(record, definition);
    if (definition.head1Count() + definition.head2Count() > 0) say_header_items(record, definition);
    say_fields(record, definition);
  }
  SAY("\n");
}
