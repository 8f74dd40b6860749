#include "run/row_assembly.h"

#include <algorithm>
#include <cstring>

#include "convert/field_value.h"
#include "convert/unreadable_number.h"
#include "platform/ascii.h"
#include "platform/console.h"
#include "run/record_bytes.h"

namespace {

constexpr int kMaxColumnWidth = 240;

// The digits of the largest value of a binary field of 0..8 bytes.
constexpr int kBinaryDigits[kMaxBinaryLength + 1] = {0, 3, 5, 8, 10, 13, 15, 17, 20};

// Writes one cell at the cursor with write() and takes its column, also
// when the writer suppressed the cell. No cell goes past column IV.
template <typename Write>
int take_column(SheetCursor& cursor, Write write) {
  if (cursor.column < 0 || cursor.column >= kColumnCount) {
    say_past_last_column();
    return -1;
  }
  if (write() < 0) return -1;
  ++cursor.column;
  return 0;
}

// The label of a number that could not be read: aligned as the field's
// format letter says when it is a text letter, else right, where the
// column's numbers stand.
char unreadable_alignment(char formatLetter) {
  return formatLetter == 'L' || formatLetter == 'C' ? formatLetter : 'R';
}

// Writes the cell of a converted value and counts it when it stands in for
// what could not be converted.
int write_converted(char typeLetter, char formatLetter, char* text, uint8_t decimals, ValueFlaw flaw,
                    RowContext& context) {
  SheetCursor& cursor = context.cursor;
  int32_t row = cursor.row;
  int16_t column = cursor.column;
  int written = flaw == ValueFlaw::UnreadableNumber
                    ? take_column(cursor, [&] { return label_cell(text, unreadable_alignment(formatLetter), context.cells); })
                    : field_type(typeLetter, formatLetter, text, decimals, context.cells, cursor);
  if (written < 0) return -1;
  if (context.warnings) context.warnings->note_cell(flaw, row, column);
  return 0;
}

// Writes the header items' cells, or only takes their columns.
int write_header_cells(const std::vector<HeaderItem>& items, bool withHeaders, RowContext& context) {
  for (const HeaderItem& item : items) {
    if (!withHeaders) {
      ++context.cursor.column;
      continue;
    }
    char text[kFieldBufferSize];
    std::memcpy(text, item.text.data(), item.text.size());
    if (write_converted(item.typeLetter, item.formatLetter, text, item.decimals, item.textFlaw, context) < 0)
      return -1;
  }
  return 0;
}

// A number field's cell straight from its value: the same cell as convert's
// "%f" text read back by number_cell, without printing and reading that
// text for all but huge values (number_value_cell).
int write_number_field(const FieldSpec& field, char* bytes, int length, RowContext& context) {
  return take_column(context.cursor, [&] {
    double value = number_value(field.typeLetter, bytes, length, field.decimals);
    return number_value_cell(value, bytes, field.decimals, field.formatLetter, context.cells);
  });
}

// A field's converted text: the label of an unreadable number for a number
// field that the record's end cuts, as for bytes that are no number.
FieldText field_text(const FieldSpec& field, char* text, int length, bool cut, const RowContext& context) {
  if (cut && is_number_type(field.typeLetter)) return unreadable_number_text(text, length);
  return convert_field(field.typeLetter, text, length, field.decimals, context.gaijiTable, context.codePage);
}

// Converts and writes one field whose bytes start at offset. An S field
// takes its bytes and nothing else; its length has no limit, so it is
// never copied. A field past the record's end takes its column only.
int write_field(const WorkBuffer& record, long offset, const FieldSpec& field, RowContext& context) {
  if (field.typeLetter == 'S') return 0;
  char text[kFieldBufferSize];
  int length = std::clamp<int>(field.length, 0, kMaxFieldLength);
  long recordLength = context.recordLength;
  if (recordLength != kWholeRecord && offset >= recordLength) return take_column(context.cursor, [] { return 0; });
  bool cut = recordLength != kWholeRecord && offset + length > recordLength;
  if (cut) length = static_cast<int>(recordLength - offset);
  copy_record_bytes(record, offset, length, text);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  if (is_number_type(field.typeLetter) && !cut && !is_unreadable_number(field.typeLetter, bytes, length))
    return write_number_field(field, text, length, context);
  FieldText converted = field_text(field, text, length, cut, context);
  if (converted.length < 0) return -1;
  return write_converted(field.typeLetter, field.formatLetter, text, field.decimals, converted.flaw, context);
}

// Sets the width of one column unless it is set already or lies past IV.
void default_width(ColumnWidths& columnWidths, int column, int length, char typeLetter) {
  if (column < 0 || column >= kColumnCount || columnWidths[static_cast<size_t>(column)] != 0) return;
  columnWidths[static_cast<size_t>(column)] = static_cast<uint8_t>(col_length(length, typeLetter));
}

}  // namespace

std::string row_count_text(const CellSink& sink) {
  const char* digits = CONSOLE_TEXT("０１２３４５６７８９");  // in the console's form
  const size_t width = std::strlen(digits) / 10;              // 2 bytes each in CP932, 3 in UTF-8
  std::string text;
  for (char digit : std::to_string(sink.row_count())) text.append(digits + width * (digit - '0'), width);
  return text;
}

void say_past_last_column() {
  SAY("エラー：出力の列がIV列を越えます  (LOCATEの列 + 項目数 > %d)\n", kColumnCount);
}

int field_type(char typeLetter, char formatLetter, char* text, uint8_t decimals, CellOutput& cells,
               SheetCursor& cursor) {
  char type = to_upper_ascii(typeLetter);
  if (type == 'S') return 0;
  if (!is_text_type(type) && !is_number_type(type)) {
    SAY("エラー：function(field_type())で未定義のtypeがあります\n");
    return -1;
  }
  return take_column(cursor, [&] {
    return is_text_type(type) ? label_cell(text, formatLetter, cells) : number_cell(text, decimals, formatLetter, cells);
  });
}

int write_row(const WorkBuffer& record, int layoutIndex, bool withHeaders, RowContext& context) {
  if (context.cursor.row >= context.cells.sink.row_count()) {
    SAY("\n\nレコード数が%s件を越えました\n", row_count_text(context.cells.sink).c_str());
    return -1;
  }
  const ConversionDefinition& definition = context.definition;
  context.cursor.column = definition.locateColumn;
  if (write_header_cells(definition.head1Items, withHeaders, context) < 0) return -1;
  if (write_header_cells(definition.head2Items, withHeaders, context) < 0) return -1;
  const FieldLayout& layout = definition.layouts[static_cast<size_t>(layoutIndex)];
  long offset = 0;
  for (int i = 0; i < layout.fieldCount; ++i) {
    const FieldSpec& field = layout.fields[static_cast<size_t>(i)];
    if (write_field(record, offset, field, context) < 0) return -1;
    offset += field.length;
  }
  return 0;
}

int col_length(int length, char typeLetter) {
  int width = length;
  switch (typeLetter) {
    case 'E': case 'J': case 'K': break;
    case 'N': case 'Z': width = length + 1; break;
    case 'P': width = 2 * length; break;
    case 'B': case 'U': width = kBinaryDigits[std::clamp(length, 0, kMaxBinaryLength)] + 1; break;
    default: SAY("エラー：function(col_length())で未定義のtypeがあります\n"); break;
  }
  return std::clamp(width, 0, kMaxColumnWidth);
}

void fill_default_widths(const ConversionDefinition& definition, ColumnWidths& columnWidths) {
  int column = definition.locateColumn;
  for (const HeaderItem& item : definition.head1Items) default_width(columnWidths, column++, item.dataLength, item.typeLetter);
  for (const HeaderItem& item : definition.head2Items) default_width(columnWidths, column++, item.dataLength, item.typeLetter);
  const FieldLayout& main = definition.layouts[0];
  for (int i = 0; i < main.fieldCount; ++i) {
    const FieldSpec& field = main.fields[static_cast<size_t>(i)];
    if (field.typeLetter != 'S') default_width(columnWidths, column++, field.length, field.typeLetter);
  }
}
