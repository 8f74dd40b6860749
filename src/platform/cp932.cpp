#include "platform/cp932.h"

namespace cp932 {
namespace {

// 256 single bytes, then lead bytes 0x81-0x9F and 0xE0-0xFC, trail 0x40-0xFC.
constexpr char16_t kDecodeTable[] = {
#include "cp932_decode_table.inc"
};
constexpr unsigned kTrails = 0xFC - 0x40 + 1;

// Writes the UTF-8 bytes of point at to and returns their end.
char* put_utf8(char* to, char32_t point) {
  if (point < 0x80) {
    *to++ = static_cast<char>(point);
  } else if (point < 0x800) {
    *to++ = static_cast<char>(0xC0 | point >> 6);
    *to++ = static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    *to++ = static_cast<char>(0xE0 | point >> 12);
    *to++ = static_cast<char>(0x80 | (point >> 6 & 0x3F));
    *to++ = static_cast<char>(0x80 | (point & 0x3F));
  } else {
    *to++ = static_cast<char>(0xF0 | point >> 18);
    *to++ = static_cast<char>(0x80 | (point >> 12 & 0x3F));
    *to++ = static_cast<char>(0x80 | (point >> 6 & 0x3F));
    *to++ = static_cast<char>(0x80 | (point & 0x3F));
  }
  return to;
}

}  // namespace

char16_t decode_code(uint16_t code) {
  if (code < 0x100) return kDecodeTable[code];
  unsigned lead = code >> 8;
  unsigned trail = code & 0xFF;
  if (!is_lead_byte(static_cast<unsigned char>(lead)) || trail < 0x40 || trail > 0xFC) return 0;
  unsigned row = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0x9F - 0x81 + 1);
  return kDecodeTable[0x100 + row * kTrails + (trail - 0x40)];
}

void append_utf8(std::string& out, char32_t point) {
  char bytes[4];
  out.append(bytes, static_cast<size_t>(put_utf8(bytes, point) - bytes));
}

// As the WHATWG Shift_JIS decoder reads: a lead byte whose pair is no
// character gives U+FFFD, and an ASCII byte after it is read again on its
// own, so that 81 32 keeps its 2.
char16_t next_character(std::string_view bytes, size_t& at) {
  auto byte = static_cast<unsigned char>(bytes[at++]);
  if (is_lead_byte(byte) && at < bytes.size()) {
    auto trail = static_cast<unsigned char>(bytes[at]);
    char16_t point = decode_code(static_cast<uint16_t>(byte << 8 | trail));
    if (point != 0 || trail >= 0x80) ++at;
    return point == 0 ? 0xFFFD : point;
  }
  char16_t point = byte == 0 ? 0 : decode_code(byte);
  return point == 0 && byte != 0 ? 0xFFFD : point;
}

std::string from_utf8(std::string_view utf8) {
  std::string out;
  for (size_t at = 0; at < utf8.size();) {
    int32_t point = read_utf8(utf8, at);
    if (point == kCutUtf8) at = utf8.size();
    int32_t code = point < 0 ? -1 : encode_code_point(static_cast<char32_t>(point));
    if (code < 0) code = '?';
    if (code >= 0x100) out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
  }
  return out;
}

std::string to_utf8(std::string_view bytes) {
  std::string out;
  append_as_utf8(out, bytes);
  return out;
}

// Written straight into room made for the longest form: a byte or a pair
// of them gives one character below U+10000, at most 3 UTF-8 bytes a byte.
void append_as_utf8(std::string& out, std::string_view bytes) {
  size_t start = out.size();
  out.resize(start + 3 * bytes.size());
  char* to = out.data() + start;
  for (size_t at = 0; at < bytes.size();) to = put_utf8(to, next_character(bytes, at));
  out.resize(static_cast<size_t>(to - out.data()));
}

}  // namespace cp932
