#include "cpy2par/copybook_tokens.h"

#include "platform/ascii.h"
#include "platform/cp932.h"

namespace {

bool is_quote(char c) { return c == '"' || c == '\''; }

// A period, comma or semicolon that a blank or the end follows.
bool is_separator(const std::string& text, size_t at) {
  char c = text[at];
  return (c == '.' || c == ',' || c == ';') && (at + 1 == text.size() || text[at + 1] == ' ');
}

// The end of the literal whose opening quote is at start.
size_t literal_end(const std::string& text, size_t start) {
  char quote = text[start];
  for (size_t at = start + 1; at < text.size(); ++at) {
    if (text[at] != quote) continue;
    if (at + 1 < text.size() && text[at + 1] == quote) {
      ++at;  // a doubled quote
      continue;
    }
    return at + 1;
  }
  return std::string::npos;
}

// The end of the word at start: up to a blank, a separator or a quote; a
// Shift-JIS character is taken whole.
size_t word_end(const std::string& text, size_t start) {
  size_t at = start;
  while (at < text.size() && text[at] != ' ' && !is_separator(text, at) && !is_quote(text[at])) {
    at += cp932::is_lead_byte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
  }
  return at;
}

}  // namespace

std::string upper_word(const std::string& word) {
  std::string upper = word;
  for (char& c : upper) c = to_upper_ascii(c);
  return upper;
}

bool split_tokens(const CodeText& code, std::vector<Token>& tokens, CopybookFault& fault) {
  const std::string& text = code.text;
  tokens.clear();
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ' || (is_separator(text, at) && text[at] != '.')) {
      ++at;
      continue;
    }
    int line = code.lines[at];
    if (text[at] == '.' && is_separator(text, at)) {
      tokens.push_back({Token::Period, ".", line, 0, code.columns[at]});
      ++at;
      continue;
    }
    size_t end = word_end(text, at);
    Token::Kind kind = Token::Word;
    if (end < text.size() && is_quote(text[end])) {  // a literal, perhaps with a prefix such as X
      end = literal_end(text, end);
      if (end == std::string::npos) {
        fault = {line, "a literal that does not end"};
        return false;
      }
      kind = Token::Literal;
    }
    tokens.push_back({kind, text.substr(at, end - at), line, 0, code.columns[at]});
    at = end;
  }
  return true;
}
