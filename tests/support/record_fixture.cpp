/*
 * Encodes readable test values as mainframe bytes. The text functions first bring UTF-8 to CP932
 * and map from there, ebcdic through a table and jef by arithmetic on byte pairs. The number
 * functions fit a value to the exact field length, dropping high digits or bytes that do not fit.
 * The record functions then wrap finished records in descriptors or line ends, with vb_block
 * building on v_records.
 */
#include "support/record_fixture.h"

#include <array>
#include <stdexcept>

#include "platform/cp932.h"

namespace fixture {
namespace {

// EBCDIC code of each JIS8 byte that the fixtures use; 0 = none.
std::array<unsigned char, 256> ebcdic_codes() {
  std::array<unsigned char, 256> codes{};
  codes[' '] = 0x40;
  for (int digit = 0; digit < 10; ++digit) codes['0' + digit] = static_cast<unsigned char>(0xF0 + digit);
  for (int i = 0; i < 9; ++i) codes['A' + i] = static_cast<unsigned char>(0xC1 + i);
  for (int i = 0; i < 9; ++i) codes['J' + i] = static_cast<unsigned char>(0xD1 + i);
  for (int i = 0; i < 8; ++i) codes['S' + i] = static_cast<unsigned char>(0xE2 + i);
  const std::pair<char, int> signs[] = {{'.', 0x4B}, {'-', 0x60}, {'/', 0x61}, {'(', 0x4D}, {')', 0x5D}, {',', 0x6B}};
  for (auto [sign, code] : signs) codes[static_cast<unsigned char>(sign)] = static_cast<unsigned char>(code);
  // Half-width katakana 0xA1.. in the order of their EBCDIC codes.
  int code = 0x41;
  // The tests below jump over codes that no kana takes here: 0xA9 gets 0x49, then 0xAA gets 0x51.
  for (int kana = 0xA1; kana <= 0xDF; ++kana) {
    codes[static_cast<size_t>(kana)] = static_cast<unsigned char>(code);
    ++code;
    if (code == 0x4A) code = 0x51;
    if (code == 0x57) code = 0x58;
    if (code == 0x59) code = 0x81;
    if (code == 0x8B) code = 0x8C;
    if (code == 0x9B) code = 0x9D;
    if (code == 0xA0) code = 0xA2;
    if (code == 0xAB) code = 0xAC;
    if (code == 0xB0) code = 0xBA;
  }
  return codes;
}

}  // namespace

std::string ebcdic(std::string_view utf8, size_t length) {
  static const std::array<unsigned char, 256> codes = ebcdic_codes();
  std::string result;
  for (unsigned char byte : cp932::from_utf8(utf8)) {
    if (codes[byte] == 0) throw std::invalid_argument("no EBCDIC code in the fixture table");
    result += static_cast<char>(codes[byte]);
  }
  // Cuts a longer text as well as padding a shorter one.
  result.resize(length, '\x40');
  return result;
}

std::string jef(std::string_view utf8, size_t length) {
  std::string sjis = cp932::from_utf8(utf8);
  std::string result;
  // Steps by two bytes, so the text must be full-width throughout; one half-width character would
  // misalign the pairs after it.
  for (size_t i = 0; i + 1 < sjis.size(); i += 2) {
    int s1 = static_cast<unsigned char>(sjis[i]);
    int s2 = static_cast<unsigned char>(sjis[i + 1]);
    // Two JIS rows share a lead byte, and lead bytes jump from 0x9F to 0xE0, hence the 0x40. For あ
    // (82 A0) this gives 0x23, raised to 0x24 below because 0xA0 is past 0x9F; the second byte is
    // 0xA0 - 0x7E = 0x22, and adding 0x80 makes A4 A2.
    int j1 = ((s1 >= 0xE0 ? s1 - 0x40 : s1) - 0x81) * 2 + 0x21;
    // Second bytes skip 0x7F, so those from 0x80 up to 0x9E subtract one more.
    int j2 = s2 >= 0x9F ? s2 - 0x7E : s2 - (s2 >= 0x80 ? 0x20 : 0x1F);
    if (s2 >= 0x9F) ++j1;
    result += static_cast<char>(j1 + 0x80);
    result += static_cast<char>(j2 + 0x80);
  }
  while (result.size() < length) result += '\x40';
  return result.substr(0, length);
}

std::string zoned(long long value, size_t length) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (digits.size() < length) digits.insert(0, length - digits.size(), '0');
  // Keeps the low digits: 12345 in length 3 becomes 345.
  digits = digits.substr(digits.size() - length);
  std::string result;
  for (char digit : digits) result += static_cast<char>(0xF0 + (digit - '0'));
  // The sign takes the zone of the last digit: -123 ends in 0xD0 | 3 = 0xD3. This needs a length
  // of at least 1.
  result.back() = static_cast<char>((value < 0 ? 0xD0 : 0xC0) | (digits.back() - '0'));
  return result;
}

std::string packed(long long value, size_t length) {
  // The sign uses one nibble, so 2 bytes hold 3 digits.
  size_t count = 2 * length - 1;
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (digits.size() < count) digits.insert(0, count - digits.size(), '0');
  digits = digits.substr(digits.size() - count);
  std::string result;
  for (size_t i = 0; i < length; ++i) {
    int high = digits[2 * i] - '0';
    // Only the last byte lacks a second digit and takes the sign instead: -123 gives 12 3D.
    int low = 2 * i + 1 < count ? digits[2 * i + 1] - '0' : (value < 0 ? 0xD : 0xC);
    result += static_cast<char>(high << 4 | low);
  }
  return result;
}

std::string binary(long long value, size_t length) {
  std::string bytes;
  // Goes from the highest byte down: -2 in two bytes gives FF FE. A length above 8 would shift by
  // 64 or more, which is undefined.
  for (size_t i = length; i-- > 0;) bytes += static_cast<char>(static_cast<unsigned long long>(value) >> (8 * i));
  return bytes;
}

std::string padded(std::string_view bytes, size_t length) {
  std::string result(bytes.substr(0, length));
  result.resize(length, ' ');
  return result;
}

std::string parameter_file(std::initializer_list<std::string_view> utf8Lines) {
  return parameter_file(std::vector<std::string>(utf8Lines.begin(), utf8Lines.end()));
}

std::string parameter_file(const std::vector<std::string>& utf8Lines) {
  std::string file;
  for (const std::string& line : utf8Lines) file += cp932::from_utf8(line) + "\n";
  return file;
}

std::string descriptor(size_t length, char reserved) {
  // Two bytes hold lengths up to 65535; 260 gives 01 04.
  return std::string{static_cast<char>(length >> 8), static_cast<char>(length & 0xFF), reserved, reserved};
}

std::string v_records(const std::vector<std::string>& records) {
  std::string all;
  // The length counts the descriptor's own 4 bytes: a record of 80 bytes is announced as 84.
  for (const std::string& record : records) all += descriptor(record.size() + 4) + record;
  return all;
}

std::string vb_block(const std::vector<std::string>& records) {
  std::string body = v_records(records);
  // Counts the block descriptor too, so a single record of 80 bytes makes a block of 84 + 4 = 88.
  return descriptor(body.size() + 4) + body;
}

std::string lines(const std::vector<std::string>& records, const std::string& end) {
  std::string all;
  for (const std::string& record : records) all += record + end;
  return all;
}

}  // namespace fixture
