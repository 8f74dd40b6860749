#include "run/row_assembly.h"

#include <algorithm>
#include <cstring>

#include "convert/field_value.h"
#include "platform/ascii.h"
#include "platform/console.h"
#include "run/record_bytes.h"

namespace {

constexpr int kMaxColumnWidth = 240;

// Writes the header items' cells, or only takes their columns.
int write_header_cells(const std::vector<HeaderItem>& items, bool withHeaders, RowContext& context) {
  for (const HeaderItem& item : items) {
    if (!withHeaders) {
      ++context.cursor.column;
      continue;
    }
    char text[kFieldBufferSize];
    std::memcpy(text, item.text.data(), item.text.size());
    if (field_type(item.typeLetter, item.formatLetter, text, item.decimals, context.cells, context.cursor) < 0)
      return -1;
  }
  return 0;
}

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

// A number field's cell straight from its value: the same cell as convert's
// "%f" text read back by number_cell, without printing and reading that
// text for all but huge values (number_value_cell).
int write_number_field(const FieldSpec& field, char* bytes, int length, RowContext& context) {
  return take_column(context.cursor, [&] {
    double value = number_value(field.typeLetter, bytes, length, field.decimals);
    return number_value_cell(value, bytes, field.decimals, field.formatLetter, context.cells);
  });
}

// A number field that the record's end cuts: a label of the bytes there,
// as X'F1F2', so that the cell shows what came and no sum takes it.
int write_cut_number(const char* bytes, int length, RowContext& context) {
  static const char kDigits[] = "0123456789ABCDEF";
  char text[kFieldBufferSize];
  int at = 0;
  text[at++] = 'X';
  text[at++] = '\'';
  for (int i = 0; i < length && at + 3 < static_cast<int>(kFieldBufferSize); ++i) {
    auto byte = static_cast<unsigned char>(bytes[i]);
    text[at++] = kDigits[byte >> 4];
    text[at++] = kDigits[byte & 0x0F];
  }
  text[at++] = '\'';
  text[at] = '\0';
  return take_column(context.cursor, [&] { return label_cell(text, 'L', context.cells); });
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
  if (cut && is_number_type(field.typeLetter)) return write_cut_number(text, length, context);
  if (is_number_type(field.typeLetter)) return write_number_field(field, text, length, context);
  int unmapped = 0;
  if (convert_field(field.typeLetter, text, length, field.decimals, context.gaijiTable, context.codePage, unmapped) < 0)
    return -1;
  if (unmapped > 0 && context.getaCells++ == 0) context.firstGetaCell = context.cursor;
  return field_type(field.typeLetter, field.formatLetter, text, field.decimals, context.cells, context.cursor);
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
