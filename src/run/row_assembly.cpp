#include "run/row_assembly.h"

#include <algorithm>
#include <cstring>

#include "convert/ebcdic_table.h"
#include "convert/field_value.h"
#include "convert/jef_kanji.h"
#include "convert/national_text.h"
#include "convert/unreadable_number.h"
#include "platform/ascii.h"
#include "platform/console.h"
#include "run/record_bytes.h"
#include "run/row_cells.h"
#include "sheet/fixed_number.h"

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
                    : write_field_cell(typeLetter, formatLetter, text, decimals, context.cells, cursor);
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

// A W field's cell: its CP932 text for the worksheet, its exact Unicode text
// for the formats that hold it; a character CP932 lacks is counted.
int write_national_field(char* text, int length, const FieldSpec& field, RowContext& context) {
  std::string utf8;
  FieldText converted = national_text(text, length, &utf8);
  int32_t row = context.cursor.row;
  int16_t column = context.cursor.column;
  auto write = [&] { return unicode_label_cell(text, utf8, field.formatLetter, context.cells); };
  if (take_column(context.cursor, write) < 0) return -1;
  if (context.warnings) context.warnings->note_cell(converted.flaw, row, column);
  return 0;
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
  if (field.typeLetter == 'W') return write_national_field(text, length, field, context);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  if (is_number_type(field.typeLetter) && !cut && !is_unreadable_number(field.typeLetter, bytes, length))
    return write_number_field(field, text, length, context);
  FieldText converted = field_text(field, text, length, cut, context);
  if (converted.length < 0) return -1;
  return write_converted(field.typeLetter, field.formatLetter, text, field.decimals, converted.flaw, context);
}

// A step written by write_field, through the sink: what is framed in place
// so far is kept first.
int write_plain_step(const WorkBuffer& record, const FieldStep& step, RowCells& cells, RowContext& context) {
  cells.pause();
  int written = write_field(record, step.offset, step.field, context);
  cells.resume();
  return written;
}

// The step's bytes: in place in the record, or copied into room
// (kMaxFieldLength bytes at least) with 0 for the bytes past the buffer.
const unsigned char* step_bytes(const WorkBuffer& record, const FieldStep& step, char* room) {
  if (step.inRecord) return record.data() + step.offset;
  copy_record_bytes(record, step.offset, step.length, room);
  return reinterpret_cast<const unsigned char*>(room);
}

// A text field's text made from its bytes at text, as convert_field makes
// it without a code page, and its flaw as convert_field gives it.
ValueFlaw make_text(const FieldStep& step, const unsigned char* bytes, char* text, const GaijiTable& gaiji) {
  if (step.kind == FieldStepKind::Ebcdic)
    return ebcdic_to_jis_copy(bytes, text, step.length) > 0 ? ValueFlaw::UnassignedEbcdic : ValueFlaw::None;
  if (bytes != reinterpret_cast<const unsigned char*>(text)) std::memcpy(text, bytes, static_cast<size_t>(step.length));
  text[step.length] = '\0';
  if (step.kind == FieldStepKind::Jis8) {
    std::replace(text, text + step.length, '\0', ' ');  // a zero byte would end the text
    return ValueFlaw::None;
  }
  int getaMarks = 0;
  jef_to_sjis(text, step.length, gaiji, &getaMarks);
  return getaMarks > 0 ? ValueFlaw::UnmappedKanji : ValueFlaw::None;
}

// A text field's label: its bytes converted straight into the text, which
// is made where the label record takes it when the row is framed in place.
// A text with geta marks or blanks for bytes without a character is counted
// as convert_field's flaw would be.
int write_text_step(const WorkBuffer& record, const FieldStep& step, const RowPlan& plan, RowCells& cells,
                    RowContext& context) {
  int32_t row = context.cursor.row;
  int16_t column = context.cursor.column;
  ValueFlaw flaw = ValueFlaw::None;
  int written = take_column(context.cursor, [&] {
    char local[kMaxFieldLength + 1];
    char* text = cells.label_text() ? cells.label_text() : local;
    flaw = make_text(step, step_bytes(record, step, text), text, context.gaijiTable);
    return cells.put(decide_label_cell(text, step.field.formatLetter, plan.settings));
  });
  if (written == 0 && context.warnings) context.warnings->note_cell(flaw, row, column);
  return written;
}

// The digits of a number field that reads as a whole number; never for Z
// and P bytes that are no number.
bool whole_digits(const FieldStep& step, const unsigned char* bytes, DecimalDigits& digits) {
  switch (step.kind) {
    case FieldStepKind::Zoned:
      return !is_unreadable_number('Z', bytes, step.length) && zoned_digits(bytes, step.length, digits);
    case FieldStepKind::Packed:
      return !is_unreadable_number('P', bytes, step.length) && packed_digits(bytes, step.length, digits);
    default:
      return jis_digits(bytes, step.length, digits);
  }
}

// A number field's cell from its digits as a whole number; the double and
// its "%f" reading, or the plain path, where that does not settle the cell.
int write_number_step(const WorkBuffer& record, const FieldStep& step, const RowPlan& plan, RowCells& cells,
                      RowContext& context) {
  char room[kFieldBufferSize];
  const unsigned char* bytes = step_bytes(record, step, room);
  DecimalDigits digits;
  NumberText number;
  if (!whole_digits(step, bytes, digits) ||
      !read_scaled_fixed_number(digits.magnitude, step.field.decimals, digits.negative, number))
    return write_plain_step(record, step, cells, context);
  return take_column(context.cursor, [&] {
    const FieldSpec& field = step.field;
    return cells.put(decide_number(number, false, field.decimals, field.formatLetter, plan.settings));
  });
}

int write_step(const WorkBuffer& record, const FieldStep& step, const RowPlan& plan, RowCells& cells,
               RowContext& context) {
  switch (step.kind) {
    case FieldStepKind::Skip: return 0;
    case FieldStepKind::Ebcdic:
    case FieldStepKind::Jef:
    case FieldStepKind::Jis8: return write_text_step(record, step, plan, cells, context);
    case FieldStepKind::Zoned:
    case FieldStepKind::Packed:
    case FieldStepKind::JisNumber: return write_number_step(record, step, plan, cells, context);
    case FieldStepKind::Other: break;
  }
  return write_plain_step(record, step, cells, context);
}

// The fields of a record by the layout's plan: each step as planned for a
// whole record without a host code page, any other record field by field
// (write_field).
int write_fields(const WorkBuffer& record, int layoutIndex, RowContext& context) {
  const RowPlan& plan = context.plans.plan(context.definition, layoutIndex);
  if (context.recordLength != kWholeRecord || context.codePage) {
    for (const FieldStep& step : plan.steps) {
      if (write_field(record, step.offset, step.field, context) < 0) return -1;
    }
    return 0;
  }
  RowCells cells(context.cells, context.plans.worksheet(context.cells.sink), plan.mostRecordBytes);
  for (const FieldStep& step : plan.steps) {
    if (write_step(record, step, plan, cells, context) < 0) return -1;
  }
  return 0;
}

// Sets the width of one column unless it is set already or lies past IV.
void default_width(ColumnWidths& columnWidths, int column, int length, char typeLetter) {
  if (column < 0 || column >= kColumnCount || columnWidths[static_cast<size_t>(column)] != 0) return;
  columnWidths[static_cast<size_t>(column)] = static_cast<uint8_t>(default_column_width(length, typeLetter));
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

int write_field_cell(char typeLetter, char formatLetter, char* text, uint8_t decimals, CellOutput& cells,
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
  return write_fields(record, layoutIndex, context);
}

int default_column_width(int length, char typeLetter) {
  int width = length;
  switch (typeLetter) {
    case 'E': case 'J': case 'K': case 'W': break;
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
