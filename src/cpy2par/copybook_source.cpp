#include "cpy2par/copybook_source.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "definition/parameter_encoding.h"
#include "platform/utf8.h"

namespace {

constexpr size_t kCodeStart = 7;   // column 8, 0-based
constexpr size_t kCodeWidth = 65;  // columns 8-72
constexpr size_t kTabStop = 8;

std::vector<std::string_view> split_lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return lines;
}

std::string expand_tabs(std::string_view line) {
  std::string expanded;
  for (char c : line) {
    if (c != '\t') {
      expanded += c;
      continue;
    }
    do expanded += ' ';
    while (expanded.size() % kTabStop != 0);
  }
  return expanded;
}

// Walks code in the literal state quote (0 outside a literal) and returns
// where a "*>" comment starts (npos when none); quote is left as at the end.
size_t comment_start(std::string_view code, char& quote) {
  for (size_t i = 0; i < code.size(); ++i) {
    char c = code[i];
    if (quote != 0) {
      if (c == quote) quote = 0;  // a doubled quote closes and opens again
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '*' && i + 1 < code.size() && code[i + 1] == '>') {
      return i;
    }
  }
  return std::string_view::npos;
}

// One source line's part in the code text.
struct SourceLine {
  enum Kind { Code, Comment, Continuation } kind = Code;
  std::string code;
  int column = 1;  // of the code's first character
};

bool classify_fixed(std::string_view line, int number, SourceLine& source, CopybookFault& fault) {
  if (line.size() <= kCodeStart - 1) {
    source.kind = SourceLine::Comment;  // nothing past the sequence area
    return true;
  }
  char indicator = line[kCodeStart - 1];
  source.code = std::string(line.substr(kCodeStart, kCodeWidth));
  source.column = static_cast<int>(kCodeStart) + 1;
  if (indicator >= '0' && indicator <= '9') {
    source.code = std::string(line.substr(kCodeStart - 1, kCodeWidth + 1));
    source.column = static_cast<int>(kCodeStart);
    source.kind = SourceLine::Code;
    return true;
  }
  switch (indicator) {
    case ' ': source.kind = SourceLine::Code; return true;
    case '-': source.kind = SourceLine::Continuation; return true;
    case '*': case '/': case 'D': case 'd': source.kind = SourceLine::Comment; return true;
    default:
      fault = {number, std::string("column 7 holds '") + indicator +
                           "', which is no indicator (blank, *, /, -, D); is the copybook in free form (--free)?"};
      return false;
  }
}

void classify_free(std::string_view line, SourceLine& source) {
  bool comment = !line.empty() && (line[0] == '*' || line[0] == '/');
  source.kind = comment ? SourceLine::Comment : SourceLine::Code;
  source.code = std::string(line);
}

void append(CodeText& code, std::string_view text, int line, int column) {
  code.text.append(text);
  code.lines.insert(code.lines.end(), text.size(), line);
  for (size_t i = 0; i < text.size(); ++i) code.columns.push_back(column == 0 ? 0 : column + static_cast<int>(i));
}

// The part of a continuation line that goes on from the text before it:
// inside an open literal after the quote that opens the continued part, else
// from the first non-blank character, with the blanks before it in the text
// dropped.
bool continued_part(CodeText& code, std::string& text, char quote, int line, int& column, CopybookFault& fault) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) first = text.size();
  if (quote != 0) {
    if (first == text.size() || text[first] != quote) {
      fault = {line, "a continued literal must go on after a quote on the continuation line"};
      return false;
    }
    ++first;
  } else {
    while (!code.text.empty() && code.text.back() == ' ') {
      code.text.pop_back();
      code.lines.pop_back();
      code.columns.pop_back();
    }
  }
  text.erase(0, first);
  column += static_cast<int>(first);
  return true;
}

}  // namespace

bool copybook_bytes_as_cp932(std::string_view bytes, std::string& cp932Bytes, CopybookFault& fault) {
  if (!looks_like_utf8(bytes)) {
    cp932Bytes = std::string(bytes);
    return true;
  }
  if (starts_with_utf8_bom(bytes)) bytes.remove_prefix(kUtf8BomLength);
  cp932Bytes.clear();
  int line = 1;
  for (size_t at = 0; at < bytes.size();) {
    int32_t point = read_utf8(bytes, at);
    int32_t code = point < 0 ? -1 : parameter_code_of(static_cast<char32_t>(point));
    if (code < 0) {
      fault = {line, point < 0 ? "the text is not valid UTF-8" : "a character that Shift-JIS (CP932) lacks"};
      return false;
    }
    if (code >= 0x100) cp932Bytes += static_cast<char>(code >> 8);
    cp932Bytes += static_cast<char>(code & 0xFF);
    line += point == '\n';
  }
  return true;
}

namespace {

// Counts the lines of the next piece of the file; false, with the fault,
// at a line or a copybook past its bound.
bool within_bounds(std::string_view piece, int& line, size_t& lineLength, size_t total, CopybookFault& fault) {
  for (char byte : piece) {
    if (byte == '\n') {
      ++line;
      lineLength = 0;
    } else if (++lineLength > kMaxCopybookLineBytes) {
      fault = {line, "the line is longer than " + std::to_string(kMaxCopybookLineBytes) + " bytes"};
      return false;
    }
  }
  if (total <= kMaxCopybookBytes) return true;
  fault = {0, "the copybook is longer than " + std::to_string(kMaxCopybookBytes) + " bytes"};
  return false;
}

}  // namespace

bool read_bounded_source(const std::string& path, std::string& bytes, CopybookFault& fault, std::string& readError) {
  readError.clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    readError = std::strerror(errno);
    return false;
  }
  bytes.clear();
  int line = 1;
  size_t lineLength = 0;
  char chunk[65536];
  bool bounded = true;
  for (size_t got; bounded && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
    bytes.append(chunk, got);
    bounded = within_bounds({chunk, got}, line, lineLength, bytes.size(), fault);
  }
  if (bounded && std::ferror(file) != 0) readError = std::strerror(errno);
  std::fclose(file);
  return bounded && readError.empty();
}

bool read_copybook_file(const std::string& path, std::string& bytes, CopybookFault& fault) {
  std::string readError;
  if (read_bounded_source(path, bytes, fault, readError)) return true;
  if (!readError.empty()) fault = {0, "cannot read the copybook: " + readError};
  return false;
}

bool read_code_text(std::string_view bytes, SourceForm form, CodeText& code, CopybookFault& fault) {
  code = {};
  char quote = 0;  // the literal left open by the last code line
  bool anyCode = false;
  int number = 0;
  for (std::string_view raw : split_lines(bytes)) {
    ++number;
    std::string line = expand_tabs(raw);
    SourceLine source;
    if (form == SourceForm::Fixed) {
      if (!classify_fixed(line, number, source, fault)) return false;
    } else {
      classify_free(line, source);
    }
    if (source.kind == SourceLine::Comment) continue;
    if (source.kind == SourceLine::Continuation && !anyCode) {
      fault = {number, "a continuation line with no line before it to continue"};
      return false;
    }
    std::string text = source.code;
    int column = source.column;
    if (source.kind == SourceLine::Continuation) {
      if (!continued_part(code, text, quote, number, column, fault)) return false;
    } else {
      append(code, " ", number, 0);
    }
    size_t comment = comment_start(text, quote);
    if (comment != std::string::npos) text.resize(comment);
    // A name or value with a NUL byte would reach a line of the parameter
    // file, which no line may hold.
    if (text.find('\0') != std::string::npos) {
      fault = {number, "a NUL byte (0x00) in the code"};
      return false;
    }
    if (quote != 0 && form == SourceForm::Fixed) text.resize(kCodeWidth, ' ');  // a literal runs to column 72
    append(code, text, number, column);
    anyCode = true;
  }
  append(code, " ", number, 0);
  return true;
}
