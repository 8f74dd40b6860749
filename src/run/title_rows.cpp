#include "run/title_rows.h"

#include <cstring>

#include "convert/field_value.h"
#include "definition/field_line.h"
#include "definition/keywords.h"
#include "platform/console.h"
#include "platform/text_reader.h"
#include "run/row_assembly.h"
#include "worksheet/cell_text.h"

namespace {

constexpr size_t kTooLongRead = kWorkBufferSize - 1;  // 8193 bytes: over the 8192 a line may have

// One pass over the parameter file: its lines go into the work buffer and
// are counted from 1.
struct TitlePass {
  TextReader reader;
  const char* path = nullptr;
  char* line = nullptr;
  size_t length = 0;
  int lineNumber = 0;
};

enum class LineRead { Line, End, TooLong };

// Reads the next line without its LF and counts it.
LineRead next_line(TitlePass& pass) {
  pass.length = pass.reader.read_line(pass.line, kWorkBufferSize);
  if (pass.length == 0) return LineRead::End;
  ++pass.lineNumber;
  if (pass.length >= kTooLongRead) {
    SAY("%s(%5d):１レコードが長すぎます  (Max %d Byte)\n", pass.path, pass.lineNumber, 8192);
    return LineRead::TooLong;
  }
  if (pass.line[pass.length - 1] == '\n') pass.line[--pass.length] = '\0';
  return LineRead::Line;
}

// Reads a line that the block must have; at the end of the file prints
// missing with the number of the line before it.
bool block_line(TitlePass& pass, bool fieldLineMissing) {
  int before = pass.lineNumber;
  LineRead read = next_line(pass);
  if (read == LineRead::End) {
    if (fieldLineMissing)
      SAY("%s(%5d):TITLEのフィールド設定行が読めません\n", pass.path, before);
    else
      SAY("%s(%5d):TITLEの出力ﾌｫｰﾏｯﾄ設定行が読めません\n", pass.path, before);
  }
  return read == LineRead::Line;
}

int say_field_error(const TitlePass& pass, int lineNumber) {
  SAY("%s(%5d):フィールドの定義に誤りがあります\n", pass.path, lineNumber);
  return -1;
}

// Parses the field-definition and output-format lines of a block into
// slot 0. Returns the block's fieldCount, or -1.
int parse_title_layout(TitlePass& pass, ConversionDefinition& definition) {
  if (!block_line(pass, true)) return -1;
  definition.layoutCount = 0;
  if (parse_field_line(pass.line, pass.path, static_cast<int16_t>(pass.lineNumber), definition) != 0)
    return say_field_error(pass, pass.lineNumber);
  if (!block_line(pass, false)) return -1;
  if (parse_format_line(pass.line, definition) != 0) return say_field_error(pass, pass.lineNumber);
  return definition.layouts[0].fieldCount;
}

// Copies a piece of the heading into piece, at most 239 bytes of it, cut
// before a double-byte character that would not fit whole.
void take_piece(const char* from, size_t length, char* piece) {
  size_t kept = cut_at_character(from, length, static_cast<size_t>(kMaxFieldLength));
  std::memcpy(piece, from, kept);
  piece[kept] = '\0';
}

// Writes the heading line in slot 0's fields from locateColumn.
int write_heading(const TitlePass& pass, const ConversionDefinition& definition, CellOutput& cells,
                  SheetCursor& cursor) {
  if (cursor.row >= cells.sink.row_count()) {
    SAY("エラー：TITLEの行が%s行を越えます\n", row_count_text(cells.sink).c_str());
    return -1;
  }
  cursor.column = definition.locateColumn;
  const FieldLayout& layout = definition.layouts[0];
  size_t position = 0;
  for (int i = 0; i < layout.fieldCount && position < pass.length; ++i) {
    const FieldSpec& field = layout.fields[static_cast<size_t>(i)];
    if (field.typeLetter != 'S') {
      bool last = i == layout.fieldCount - 1;
      size_t left = pass.length - position;
      size_t length = last ? left : std::min(left, static_cast<size_t>(field.length));
      char piece[kFieldBufferSize];
      take_piece(pass.line + position, length, piece);
      if (field_type(field.typeLetter, field.formatLetter, piece, field.decimals, cells, cursor) < 0) return -1;
    }
    position += static_cast<size_t>(field.length);
  }
  return 0;
}

// Parses lines 1 and 2 into slot 0 again, as the parameter file reader did.
int rebuild_main_layout(TitlePass& pass, ConversionDefinition& definition) {
  if (!pass.reader.rewind()) {
    SAY("パラメーターファイルの再読み込みで失敗しました\n");
    return -1;
  }
  pass.lineNumber = 0;
  if (next_line(pass) != LineRead::Line) {
    SAY("%s(%5d):TITLEのフィールド設定行が読めません\n", pass.path, 0);
    return -1;
  }
  definition.layoutCount = 0;
  if (parse_field_line(pass.line, pass.path, 1, definition) != 0) return say_field_error(pass, 1);
  if (next_line(pass) != LineRead::Line) {
    SAY("%s(%5d):TITLEの出力ﾌｫｰﾏｯﾄ設定行が読めません\n", pass.path, 1);
    return -1;
  }
  parse_format_line(pass.line, definition);  // applied exactly when line 2 is a format line
  return 0;
}

// Writes the rows of all blocks; returns the largest fieldCount or -1.
int write_blocks(TitlePass& pass, ConversionDefinition& definition, CellOutput& cells, SheetCursor& cursor) {
  int largest = 0;
  for (;;) {
    LineRead read = next_line(pass);
    if (read == LineRead::End) return largest;
    if (read == LineRead::TooLong) return -1;
    if (!is_title_line(pass.line)) continue;
    int fieldCount = parse_title_layout(pass, definition);
    if (fieldCount < 0) return -1;
    if (fieldCount > largest) largest = fieldCount;
    if (!block_line(pass, true)) return -1;
    if (write_heading(pass, definition, cells, cursor) < 0) return -1;
    ++cursor.row;
  }
}

}  // namespace

int write_title_rows(WorkBuffer& buffer, const char* parameterPath, ConversionDefinition& definition,
                     CellOutput& cells, SheetCursor& cursor) {
  TitlePass pass;
  pass.path = parameterPath;
  pass.line = reinterpret_cast<char*>(buffer.data());
  if (!pass.reader.open(parameterPath)) {
    SAY("パラメーターファイル[ %s ]がありません\n", parameterPath);
    return -1;
  }
  uint8_t layoutCountOnEntry = definition.layoutCount;
  int largest = write_blocks(pass, definition, cells, cursor);
  if (largest < 0 || rebuild_main_layout(pass, definition) < 0) return -1;
  definition.layoutCount = layoutCountOnEntry;
  pass.reader.close();
  return largest;
}
