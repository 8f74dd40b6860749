#include "definition/parameter_reader.h"

#include <cstring>

#include "definition/date_fields.h"
#include "definition/definition_hints.h"
#include "definition/field_line.h"
#include "definition/keywords.h"
#include "definition/parameter_text.h"
#include "definition/title_heading.h"
#include "platform/console.h"

namespace {

// A read that fills the whole buffer, one byte more than a line may have
// with its LF, is a line too long.
constexpr int kMaxLineBytes = kMaxParameterLineBytes;
constexpr size_t kOverLongRead = kWorkBufferSize - 1;

// One reading of the parameter lines, from line 1 to the end.
class ParameterReader {
 public:
  ParameterReader(LineSource& lines, const char* fileName, ConversionDefinition& definition,
                  ColumnWidths& columnWidths, WorkBuffer& buffer)
      : lines_(lines), fileName_(fileName), definition_(definition), columnWidths_(columnWidths),
        buffer_(buffer) {}

  int read();

 private:
  char* line() { return reinterpret_cast<char*>(buffer_.data()); }
  size_t read_next();
  bool refuse_overlong(size_t length);
  bool refuse_line(size_t length);
  bool refuse_nul(size_t length);
  bool take_line(size_t length);
  void check_text_after_end();
  void read_main_layout();
  void set_keyword_defaults();
  bool handle_line();
  bool take_rule_layout();
  void check_newest_date_fields();
  bool handle_unclaimed_line();
  void apply_keyword(const Keyword& keyword);
  bool read_title_block();
  bool take_title_line(int part, FieldLayout& layout, TitleBlock& block);

  LineSource& lines_;
  const char* fileName_;
  ConversionDefinition& definition_;
  ColumnWidths& columnWidths_;
  WorkBuffer& buffer_;
  int lineNumber_ = 0;  // the line last read; every read counts
  bool errorSeen_ = false;
  bool lastLineEnded_ = false;  // the line last read ended with its LF
  bool overLong_ = false;       // a line too long ended the reading
  bool formatLineExpected_ = false;
  RuleList pendingLayoutRule_ = RuleList::None;
};

int ParameterReader::read() {
  size_t length = read_next();
  if (length == 0) {
    SAY("パラメーターファイル[ %s ]が読めません\n", fileName_);
    return -1;
  }
  lineNumber_ = 1;
  if (refuse_overlong(length)) return -1;
  if (!refuse_line(length)) read_main_layout();
  set_keyword_defaults();
  formatLineExpected_ = true;
  while (!overLong_ && (length = read_next()) > 0) {
    ++lineNumber_;
    if (refuse_overlong(length)) break;
    if (take_line(length) && !handle_line()) return -1;
  }
  if (!overLong_) check_text_after_end();
  if (!errorSeen_) {
    note_definition_hints(definition_);
    return 0;
  }
  SAY("\n上記の設定に誤りがあります\n");
  return -1;
}

// A line too long is the last one read: its rest may never end (a binary
// file, a device) and is not read.
bool ParameterReader::refuse_overlong(size_t length) {
  if (length != kOverLongRead) return false;
  SAY("%s(%5d):１レコードが長すぎます  (Max %d Byte)\n", fileName_, lineNumber_, kMaxLineBytes);
  errorSeen_ = true;
  overLong_ = true;
  return true;
}

size_t ParameterReader::read_next() {
  size_t length = lines_.read_line(line(), kWorkBufferSize);
  if (length > 0) lastLineEnded_ = line()[length - 1] == '\n';
  return length;
}

// A line whose bytes could not all be turned into CP932, or one with a NUL
// byte, is refused as a whole.
bool ParameterReader::refuse_line(size_t length) {
  LineFault fault = lines_.line_fault();
  if (fault.kind == LineFault::Kind::None) return refuse_nul(length);
  say_line_fault(fault, fileName_, lineNumber_);
  errorSeen_ = true;
  return true;
}

// A NUL byte would end the line's text where it stands and hide the rest of
// the line from every parser: such a line is refused as a whole.
bool ParameterReader::refuse_nul(size_t length) {
  if (std::memchr(line(), '\0', length) == nullptr) return false;
  SAY("%s(%5d):行の中にNULバイト(0x00)があります\n", fileName_, lineNumber_);
  errorSeen_ = true;
  return true;
}

// Checks the line just read and removes its LF. False when it is refused
// (holding a NUL byte): reported, and not looked at further.
bool ParameterReader::take_line(size_t length) {
  if (refuse_line(length)) return false;
  if (line()[length - 1] == '\n') line()[length - 1] = '\0';
  return true;
}

// Lines after an end mark (0x1A) in the middle of the file are never read;
// rather than convert without them, the file is refused. The mark stands in
// the line after the last one read when that one ended with its LF.
void ParameterReader::check_text_after_end() {
  if (!lines_.text_after_end()) return;
  int markLine = lastLineEnded_ ? lineNumber_ + 1 : lineNumber_;
  SAY("%s(%5d):ファイルの途中に終端記号(0x1A)があります\n", fileName_, markLine);
  errorSeen_ = true;
}

// Line 1, with its LF, is always the main field-definition line.
void ParameterReader::read_main_layout() {
  definition_.layoutCount = 0;
  int result = parse_field_line(line(), fileName_, lineNumber_, definition_);
  if (result == 0) return;
  errorSeen_ = true;
  if (result == NotAFieldLine) SAY("%s(%5d):フィールドの定義に誤りがあります\n", fileName_, lineNumber_);
}

void ParameterReader::set_keyword_defaults() {
  definition_.head1Items.clear();
  definition_.head2Items.clear();
  definition_.unprocessedDir.clear();
  definition_.decimalOutput = true;
  definition_.spaceOutput = true;
  definition_.zeroOutput = true;
  definition_.locateRow = 0;
  definition_.locateColumn = 0;
}

// Handles one line after line 1, its LF removed. False when reading must
// stop at once.
bool ParameterReader::handle_line() {
  if (formatLineExpected_) {
    formatLineExpected_ = false;
    if (parse_format_line(line(), definition_, lineNumber_) == 0) {
      check_newest_date_fields();
      return true;
    }
  }
  if (pendingLayoutRule_ != RuleList::None && take_rule_layout()) return true;
  return handle_unclaimed_line();
}

// The D fields of the layout the format line was applied to, when there is one.
void ParameterReader::check_newest_date_fields() {
  int count = definition_.layoutCount;
  if (count > 0 && check_date_fields(definition_.layouts[count - 1], fileName_, lineNumber_) != 0) errorSeen_ = true;
}

// Offers the line after an accepted LINE1= or LINE2= line as that rule's
// layout. False when it is no field-definition line and is read as any other.
bool ParameterReader::take_rule_layout() {
  RuleList list = pendingLayoutRule_;
  pendingLayoutRule_ = RuleList::None;
  int result = parse_field_line(line(), fileName_, lineNumber_, definition_);
  if (result == NotAFieldLine) return false;
  if (result != 0) {
    errorSeen_ = true;
    return true;
  }
  auto& rules = list == RuleList::Line1 ? definition_.line1Rules : definition_.line2Rules;
  rules.back().layoutIndex = static_cast<uint8_t>(definition_.layoutCount - 1);
  formatLineExpected_ = true;
  return true;
}

// A keyword line, a TITLE block, a comment, or a line of no known kind.
bool ParameterReader::handle_unclaimed_line() {
  if (const Keyword* keyword = find_keyword(line())) {
    apply_keyword(*keyword);
    return true;
  }
  if (is_title_line(line())) return read_title_block();
  if (line()[0] == ';') return true;
  SAY("%s(%5d):パラメーターの指定に誤りがあります\n", fileName_, lineNumber_);
  if (is_dump_line(line())) say_dump_line_hint(fileName_, lineNumber_);
  errorSeen_ = true;
  return true;
}

void ParameterReader::apply_keyword(const Keyword& keyword) {
  KeywordLine keywordLine{fileName_, lineNumber_, definition_, columnWidths_};
  if (keyword.parse(line() + keyword.text.size(), keywordLine) != 0) {
    errorSeen_ = true;
    return;
  }
  pendingLayoutRule_ = keyword.opensLayout;
}

// A TITLE block: its field-definition line, output-format line and heading
// line are checked here, in file order with every other line, and kept in
// the definition for the run. A faulty block is reported and not kept. False
// when the file ends inside the block.
bool ParameterReader::read_title_block() {
  definition_.hasTitle = true;
  FieldLayout layout;
  TitleBlock block;
  bool whole = true;
  for (int part = 0; part < 3; ++part) {
    if (size_t length = read_next(); length > 0) {
      ++lineNumber_;
      if (refuse_overlong(length)) return true;  // the reading ends, as after any line too long
      whole = take_line(length) && take_title_line(part, layout, block) && whole;
      continue;
    }
    if (part == 0) SAY("%s(%5d):TITLEのフィールド設定が読めません\n", fileName_, lineNumber_);
    if (part == 1) SAY("%s(%5d):TITLEの出力フィールド設定が読めません\n", fileName_, lineNumber_);
    if (part == 2) SAY("%s(%5d):TITLEのフィールド項目が読めません\n", fileName_, lineNumber_);
    return false;
  }
  if (whole) definition_.titleBlocks.push_back(std::move(block));
  return true;
}

// One line of a TITLE block (part 0 the field line, 1 the format line, 2
// the heading). The block's layout is its own: it takes no slot. False after
// the message of a faulty line.
bool ParameterReader::take_title_line(int part, FieldLayout& layout, TitleBlock& block) {
  bool fine = true;
  if (part == 0) fine = scan_field_line(line(), fileName_, lineNumber_, layout) == 0;
  if (part == 1) fine = apply_format_line(line(), &layout) == 0;
  if (!fine) {
    SAY("%s(%5d):フィールドの定義に誤りがあります\n", fileName_, lineNumber_);
    errorSeen_ = true;
    return false;
  }
  if (part == 1 && check_date_fields(layout, fileName_, lineNumber_) != 0) {
    errorSeen_ = true;
    return false;
  }
  if (part == 2) {
    block.fields.assign(layout.fields.begin(), layout.fields.begin() + layout.fieldCount);
    block.heading = line();
    if (std::string columns = cut_heading_columns(block.fields, block.heading); !columns.empty())
      definition_.hints.push_back({lineNumber_, DefinitionHintKind::CutHeading, 0, 0, columns});
  }
  return true;
}

}  // namespace

int read_parameter_lines(LineSource& lines, const char* fileName, ConversionDefinition& definition,
                         ColumnWidths& columnWidths, WorkBuffer& buffer) {
  return ParameterReader(lines, fileName, definition, columnWidths, buffer).read();
}

int read_parameter_file(const char* path, ConversionDefinition& definition, ColumnWidths& columnWidths,
                        WorkBuffer& buffer) {
  ParameterText text;
  if (!text.open(path, definition.parameterEncoding)) {
    SAY("パラメーターファイル[ %s ]がありません\n", path);
    return -1;
  }
  int read = read_parameter_lines(text, path, definition, columnWidths, buffer);
  if (!text.failed()) return read;
  // The lines stopped where the file could not be read: not its end.
  SAY("パラメーターファイル[ %s ]の読み込みに失敗しました（%s）\n", path, std::strerror(text.error()));
  return -1;
}
