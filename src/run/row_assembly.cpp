#include "run/row_assembly.h"

#include <algorithm>
#include <cstring>

#include "convert/field_value.h"
#include "definition/date_fields.h"
#include "platform/ascii.h"
#include "platform/console.h"
#include "platform/cut_characters.h"
#include "run/record_bytes.h"

namespace {

constexpr int kMaxColumnWidth = 240;

// The digits a RECNO column is made wide enough for.
constexpr int16_t kRecordNumberDigits = 7;

// The digits of the largest value of a binary field of 0..8 bytes.
constexpr int kBinaryDigits[kMaxBinaryLength + 1] = {0, 3, 5, 8, 10, 13, 15, 17, 20};

// A row that cannot go on: the cells before the failure are written first,
// as a sheet written cell by cell holds them, and then say() tells the
// failure (unless the write failed and said so).
template <typename Say>
int fail_row(RowContext& context, Say say) {
  if (context.row.write(context.cells.sink, context.cursor.row, context.warnings) < 0) return -1;
  say();
  return -1;
}

// A blank number field is counted where it became a 0 cell, not where ZERO
// or SPACE leave the cell out.
ValueFlaw counted_flaw(ValueFlaw flaw, const Cell& cell) {
  bool number = cell.kind == CellKind::Integer || cell.kind == CellKind::Number;
  return flaw == ValueFlaw::BlankNumber && !number ? ValueFlaw::None : flaw;
}

// Decides the cell of value at the cursor and takes its column, also when
// the settings suppress the cell. No cell goes past column IV. Always
// inline: it is the step of every cell, and a call costs a third of it.
[[gnu::always_inline]] inline int add_value_cell(FieldValue& value, const CellStyle& style,
                                                 const CellSettings& settings, RowContext& context) {
  SheetCursor& cursor = context.cursor;
  Cell& cell = context.row.next_cell(cursor.column);  // decided in place: no copy per cell
  if (!decide_value_cell(value, style, settings, cell))
    return fail_row(context, [&] { say_number_text_too_long(cursor, value.text); });
  context.row.add_next(counted_flaw(value.flaw, cell));
  ++cursor.column;
  return 0;
}

bool column_past_last(const SheetCursor& cursor) { return cursor.column < 0 || cursor.column >= kColumnCount; }

// RECNO: the record's position in the input as the row's first cell.
int add_record_number(const CellSettings& settings, RowContext& context) {
  if (column_past_last(context.cursor)) return fail_row(context, say_past_last_column);
  FieldValue value;
  value.kind = ValueKind::Number;
  auto number = static_cast<uint64_t>(context.recordNumber);
  value.number = make_number_text(static_cast<uint32_t>(number), static_cast<double>(number), false);
  return add_value_cell(value, cell_style('V', kNoDecimals), settings, context);
}

// The header items' cells, or only their columns.
int add_header_cells(const std::vector<HeaderItem>& items, const std::vector<HeaderValue>* values, bool withHeaders,
                     const CellSettings& settings, RowContext& context) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (!withHeaders) {
      ++context.cursor.column;
      continue;
    }
    if (column_past_last(context.cursor)) return fail_row(context, say_past_last_column);
    const HeaderItem& item = items[i];
    FieldValue value = header_field_value(values ? (*values)[i] : empty_header_value(item), context.row.room());
    int dateForm = item.formatLetter == kDateLetter ? date_form(item.typeLetter, item.dataLength) : kFormByValue;
    if (add_value_cell(value, cell_style(item.formatLetter, item.decimals, dateForm), settings, context) < 0) return -1;
  }
  return 0;
}

// The bytes of a step: in place in the record when the record holds them
// all, else copied into room with 0 for the bytes past the record; fewer
// when the record's end cuts the field (cut).
struct StepBytes {
  const unsigned char* bytes;
  int length;
  bool cut;
};

StepBytes step_bytes(const WorkBuffer& record, const FieldStep& step, long recordLength, char* room) {
  if (recordLength == kWholeRecord && step.inRecord) return {record.data() + step.offset, step.length, false};
  int length = step.length;
  bool cut = recordLength != kWholeRecord && step.offset + length > recordLength;
  if (cut) length = static_cast<int>(recordLength - step.offset);
  copy_record_bytes(record, step.offset, length, room);
  return {reinterpret_cast<const unsigned char*>(room), length, cut};
}

// A K field right after K text, whose first byte may be the second half of
// a character that the field before it holds the first half of.
FieldValue text_after_text(const WorkBuffer& record, const FieldStep& step, const StepBytes& in, char* room) {
  bool inside = starts_inside_character(record.data(), step.textFrom, step.offset);
  return read_jis8_field(in.bytes, in.length, room, inside);
}

// One field's cell, from its bytes where they lie. A field that starts at
// or past the record's end takes its column only; a number field that the
// end cuts shows the bytes there as an unreadable number.
int add_field_cell(const WorkBuffer& record, const FieldStep& step, const RowPlan& plan, RowContext& context) {
  long recordLength = context.recordLength;
  if (recordLength != kWholeRecord && step.offset >= recordLength) {
    ++context.cursor.column;
    return 0;
  }
  char* room = context.row.room();
  StepBytes in = step_bytes(record, step, recordLength, room);
  const FieldSpec& field = step.field;
  if (!is_field_type(field.typeLetter)) {
    report_unknown_type(field.typeLetter);
    return fail_row(context, [] {});
  }
  FieldValue value = in.cut && is_number_type(field.typeLetter) ? unreadable_field(in.bytes, in.length, room)
                     : step.textFrom < step.offset
                         ? text_after_text(record, step, in, room)
                         : field_value(field.typeLetter, in.bytes, in.length, field.decimals, context.tables(), room);
  if (field.pointRight > 0) value = scale_up_value(value, field.pointRight, room);
  return add_value_cell(value, step.style, plan.settings, context);
}

// The cell of a plain step of a whole record: its reader on its bytes in
// place, and its cell.
int add_plain_cell(const WorkBuffer& record, const FieldStep& step, const RowPlan& plan, const TextTables& tables,
                   RowContext& context) {
  const FieldSpec& field = step.field;
  // The plan has brought the length into the readers' range: no reader
  // call needs to bring it there again.
  if (step.length < 0 || step.length > kMaxFieldLength) __builtin_unreachable();
  FieldValue value = field_value(field.typeLetter, record.data() + step.offset, step.length, field.decimals, tables,
                                 context.row.room());
  return add_value_cell(value, step.style, plan.settings, context);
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
  if (column_past_last(cursor)) {
    say_past_last_column();
    return -1;
  }
  FieldValue value;
  value.kind = is_text_type(type) ? ValueKind::Text : ValueKind::NumberText;
  value.text = text;
  value.length = static_cast<int>(std::strlen(text));
  if (write_value_cell(value, formatLetter, decimals, cells) < 0) return -1;
  ++cursor.column;
  return 0;
}

int write_row(const WorkBuffer& record, int layoutIndex, bool withHeaders, RowContext& context) {
  if (context.cursor.row >= context.cells.sink.row_count()) {
    SAY("\n\nレコード数が%s件を越えました\n", row_count_text(context.cells.sink).c_str());
    return -1;
  }
  const ConversionDefinition& definition = context.definition;
  const RowPlan& plan = context.plans.plan(definition, layoutIndex);
  context.cursor.column = context.first_column();
  context.row.clear();
  const HeaderValues* headers = context.headers;
  if (definition.recordNumbers && add_record_number(plan.settings, context) < 0) return -1;
  if (add_header_cells(definition.head1Items, headers ? &headers->head1() : nullptr, withHeaders, plan.settings,
                       context) < 0 ||
      add_header_cells(definition.head2Items, headers ? &headers->head2() : nullptr, withHeaders, plan.settings,
                       context) < 0)
    return -1;
  bool whole = context.recordLength == kWholeRecord;
  const TextTables tables = context.tables();
  for (const FieldStep& step : plan.steps) {
    if (column_past_last(context.cursor)) return fail_row(context, say_past_last_column);
    int done = whole && step.plain ? add_plain_cell(record, step, plan, tables, context)
                                   : add_field_cell(record, step, plan, context);
    if (done < 0) return -1;
  }
  return context.row.write(context.cells.sink, context.cursor.row, context.warnings);
}

int default_column_width(int length, char typeLetter) {
  int width = length;
  switch (typeLetter) {
    case 'E': case 'J': case 'K': case 'W': break;
    case 'N':
    case 'Z':
    case 'R': width = length + 1; break;
    case 'P': width = 2 * length; break;
    case 'B': case 'U': width = kBinaryDigits[std::clamp(length, 0, kMaxBinaryLength)] + 1; break;
    case 'M':
    case 'T': break;  // the sign byte's column takes the minus sign
    case 'Y': width = length + 1; break;
    case 'H':
    case 'I': width = length == 4 ? 12 : 20; break;  // the digits a float shows, a sign and a point
    default: SAY("エラー：function(col_length())で未定義のtypeがあります\n"); break;
  }
  return std::clamp(width, 0, kMaxColumnWidth);
}

void fill_default_widths(const ConversionDefinition& definition, ColumnWidths& columnWidths) {
  int column = definition.locateColumn;
  if (definition.recordNumbers) default_width(columnWidths, column++, kRecordNumberDigits, 'N');
  for (const HeaderItem& item : definition.head1Items) default_width(columnWidths, column++, item.dataLength, item.typeLetter);
  for (const HeaderItem& item : definition.head2Items) default_width(columnWidths, column++, item.dataLength, item.typeLetter);
  const FieldLayout& main = definition.layouts[0];
  for (int i = 0; i < main.fieldCount; ++i) {
    const FieldSpec& field = main.fields[static_cast<size_t>(i)];
    if (field.typeLetter != 'S') default_width(columnWidths, column++, field.length, field.typeLetter);
  }
}
