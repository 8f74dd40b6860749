/*
 * Decodes a label's CP932 bytes to UTF-8, shielding text that merely looks like an _xHHHH_ escape,
 * and makes a title without control characters from a path.
 */
#include "xlsx/label_text.h"

#include <cstdint>

#include "platform/cp932.h"
#include "platform/path.h"
#include "platform/utf8.h"

namespace xlsx {
namespace {

constexpr size_t kEscapeLength = 7;  // _xHHHH_
constexpr std::string_view kEscapedUnderscore = "_x005F_";  // the underscore itself, escaped

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// True when text holds an escape of the form _xHHHH_ at at.
bool is_escape_at(std::string_view text, size_t at) {
  // The length test comes first so that the fixed offsets up to 6 stay inside text; at must not
  // exceed text.size(), or the subtraction wraps.
  if (text.size() - at < kEscapeLength || text[at] != '_' || text[at + 1] != 'x' || text[at + 6] != '_') return false;
  for (size_t i = 2; i < 6; ++i)
    if (!is_hex_digit(text[at + i])) return false;
  return true;
}

bool is_utf8(std::string_view text) {
  for (size_t at = 0; at < text.size();)
    if (read_utf8(text, at) < 0) return false;
  return true;
}

}  // namespace

void label_text_to_utf8(std::string_view bytes, std::string& utf8) {
  utf8.clear();
  // The hit may be the second byte of a double-byte character, which only costs the slower loop.
  if (bytes.find('_') == std::string_view::npos) return cp932::append_as_utf8(utf8, bytes);  // no escape
  for (size_t at = 0; at < bytes.size();) {
    char16_t point = cp932::next_character(bytes, at);
    // next_character has already moved at past the underscore, hence at - 1; "_x0041_" becomes
    // "_x005F_x0041_".
    if (point == u'_' && is_escape_at(bytes, at - 1)) utf8 += kEscapedUnderscore;
    else cp932::append_utf8(utf8, point);
  }
}

std::string document_title(std::string_view path) {
  std::string name = split_path(path).baseName;
  if (!is_utf8(name)) name = cp932::to_utf8(name);
  std::string title;
  for (char c : name)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) title += c;
  return title;
}

}  // namespace xlsx
