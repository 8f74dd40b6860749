#include "convert/gaiji_table.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "definition/hex_string.h"
#include "platform/console.h"
#include "platform/text_reader.h"

namespace {

constexpr size_t kPairCount = 256 * 256;
constexpr size_t kLinePieceSize = 512;  // a read gives at most 511 bytes of a line

bool is_hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool is_hex_code(std::string_view code) {
  if (code.empty() || code.size() > kGaijiCodeLength) return false;
  for (char c : code) {
    if (!is_hex_digit(c)) return false;
  }
  return true;
}

unsigned hex_value(std::string_view digits) {
  unsigned value = 0;
  for (char c : digits) {
    unsigned digit = c <= '9' ? unsigned(c - '0') : unsigned((c | 0x20) - 'a' + 10);
    value = value * 16 + digit;
  }
  return value;
}

// "%X" writes a byte with one digit, or with two of which the first is not 0.
bool is_unpadded_byte(std::string_view digits) {
  return digits.size() == 1 || (digits.size() == 2 && digits[0] != '0');
}

// Calls visit(pair index) for every JEF pair whose "%X%X" key equals code:
// the code splits after its first or second digit into the two bytes' digits.
template <typename Visit>
void for_each_matching_pair(std::string_view code, Visit visit) {
  for (size_t split = 1; split <= 2 && split < code.size(); ++split) {
    std::string_view high = code.substr(0, split);
    std::string_view low = code.substr(split);
    if (is_unpadded_byte(high) && is_unpadded_byte(low)) visit(hex_value(high) * 256 + hex_value(low));
  }
}

GaijiCode decode_replacement(std::string_view sjisCode) {
  std::array<char, kGaijiCodeLength + 1> bytes{};
  sjisCode.copy(bytes.data(), kGaijiCodeLength);
  decode_hex_string(bytes.data());  // an even number of digits: cannot fail
  return GaijiCode{static_cast<uint8_t>(bytes[0]), static_cast<uint8_t>(bytes[1]), true};
}

}  // namespace

bool is_valid_gaiji_codes(std::string_view jefCode, std::string_view sjisCode) {
  return is_hex_code(jefCode) && is_hex_code(sjisCode) && sjisCode.size() % 2 == 0;
}

bool add_gaiji_entry(GaijiTable& table, std::string_view jefCode, std::string_view sjisCode) {
  if (!is_valid_gaiji_codes(jefCode, sjisCode)) return false;
  if (table.byPair.empty()) table.byPair.resize(kPairCount);
  GaijiEntry entry;
  jefCode.copy(entry.jefCode.data(), kGaijiCodeLength);
  sjisCode.copy(entry.sjisCode.data(), kGaijiCodeLength);
  table.entries.push_back(entry);
  GaijiCode replacement = decode_replacement(sjisCode);
  for_each_matching_pair(jefCode, [&](unsigned pair) {
    if (!table.byPair[pair].defined) table.byPair[pair] = replacement;  // earlier lines win
  });
  return true;
}

namespace {

bool is_separator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The next blank-separated token of text from position on (empty when there
// is none); position moves past it.
std::string_view next_token(std::string_view text, size_t& position) {
  while (position < text.size() && is_separator(text[position])) ++position;
  size_t start = position;
  while (position < text.size() && !is_separator(text[position])) ++position;
  return text.substr(start, position - start);
}

}  // namespace

int load_gaiji(const std::string& path, GaijiTable& table) {
  TextReader reader;
  if (!reader.open(path)) {
    if (errno == ENOENT || errno == ENOTDIR) return 0;  // the file is optional
    // There, and not to be read (no right to it): no silent plain table.
    SAY("エラー：外字ファイル[ %s ]が読めません（%s）\n", path.c_str(), std::strerror(errno));
    return -1;
  }
  char line[kLinePieceSize];
  int lineNumber = 0;
  try {
    while (size_t length = reader.read_line(line, sizeof line)) {
      ++lineNumber;
      std::string_view text(line, length);
      size_t position = 0;
      std::string_view jefCode = next_token(text, position);
      std::string_view sjisCode = next_token(text, position);  // further tokens are ignored
      if (!add_gaiji_entry(table, jefCode, sjisCode)) {
        SAY("%s(%5d):外字コードの定義ファイルが不正です\n", path.c_str(), lineNumber);
        return -1;
      }
    }
  } catch (const std::bad_alloc&) {
    SAY("メモリーが足りません\n");
    return -1;
  }
  if (reader.failed()) {
    SAY("エラー：外字ファイル[ %s ]の読み込みに失敗しました（%s）\n", path.c_str(), std::strerror(reader.error()));
    return -1;
  }
  return 0;
}
