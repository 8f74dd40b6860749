#include "platform/cp932.h"

#include <array>

namespace cp932 {
namespace {

// 256 single bytes, then lead bytes 0x81-0x9F and 0xE0-0xFC, trail 0x40-0xFC.
constexpr char16_t kDecodeTable[] = {
#include "cp932_decode_table.inc"
};
constexpr unsigned kTrails = 0xFC - 0x40 + 1;

// Each ASCII byte (and NUL) is the character of its own code.
constexpr bool ascii_decodes_to_itself() {
  for (char16_t byte = 1; byte < 0x80; ++byte)
    if (kDecodeTable[byte] != byte) return false;
  return true;
}
static_assert(ascii_decodes_to_itself(), "write_as_utf8 copies ASCII bytes as they are");

// The index in kDecodeTable of a lead byte's row.
constexpr unsigned row_of(unsigned lead) { return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0x9F - 0x81 + 1); }

// The UTF-8 form of each character of kDecodeTable, made at compile time:
// its bytes in the low three bytes, first byte lowest, and their count in
// the high byte; 0 where the code has no character.
constexpr size_t kCodes = sizeof kDecodeTable / sizeof kDecodeTable[0];
constexpr std::array<uint32_t, kCodes> utf8_forms() {
  std::array<uint32_t, kCodes> forms{};
  for (size_t code = 1; code < kCodes; ++code) {
    uint32_t point = kDecodeTable[code];
    if (point == 0) continue;
    if (point < 0x80) {
      forms[code] = 1U << 24 | point;
    } else if (point < 0x800) {
      forms[code] = 2U << 24 | (0x80 | (point & 0x3F)) << 8 | (0xC0 | point >> 6);
    } else {
      forms[code] = 3U << 24 | (0x80 | (point & 0x3F)) << 16 | (0x80 | (point >> 6 & 0x3F)) << 8 | (0xE0 | point >> 12);
    }
  }
  return forms;
}
constexpr std::array<uint32_t, kCodes> kUtf8Forms = utf8_forms();

// The UTF-8 form (as kUtf8Forms holds it) of the character at bytes[at],
// which is not ASCII, and its width in bytes; 0 when the code has none or
// a lead byte has no trail byte after it.
uint32_t utf8_form_at(std::string_view bytes, size_t at, size_t& width) {
  auto byte = static_cast<unsigned char>(bytes[at]);
  width = 1;
  if (!is_lead_byte(byte)) return kUtf8Forms[byte];
  if (at + 1 >= bytes.size()) return 0;
  auto trail = static_cast<unsigned char>(bytes[at + 1]);
  if (trail < 0x40 || trail > 0xFC) return 0;
  width = 2;
  return kUtf8Forms[0x100 + row_of(byte) * kTrails + (trail - 0x40)];
}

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
  return kDecodeTable[0x100 + row_of(lead) * kTrails + (trail - 0x40)];
}

void append_utf8(std::string& out, char32_t point) {
  char bytes[4];
  out.append(bytes, static_cast<size_t>(put_utf8(bytes, point) - bytes));
}

// As the WHATWG Shift_JIS decoder reads: a lead byte whose pair is no
// character gives U+FFFD, and an ASCII byte after it is read again on its
// own, so that 81 32 keeps its 2.
char16_t next_character(std::string_view bytes, size_t& at) {
  // The caller keeps at below bytes.size().
  auto byte = static_cast<unsigned char>(bytes[at++]);
  if (is_lead_byte(byte) && at < bytes.size()) {
    auto trail = static_cast<unsigned char>(bytes[at]);
    char16_t point = decode_code(static_cast<uint16_t>(byte << 8 | trail));
    if (point != 0 || trail >= 0x80) ++at;
    return point == 0 ? 0xFFFD : point;
  }
  // Zero also means unmapped in decode_code, so a real NUL byte is kept apart here.
  char16_t point = byte == 0 ? 0 : decode_code(byte);
  return point == 0 && byte != 0 ? 0xFFFD : point;
}

std::string from_utf8(std::string_view utf8) {
  std::string out;
  for (size_t at = 0; at < utf8.size();) {
    int32_t point = read_utf8(utf8, at);
    // Ends the loop after this round, so the remaining bytes add nothing more.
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

// Written straight into room made for the longest form.
void append_as_utf8(std::string& out, std::string_view bytes) {
  size_t start = out.size();
  out.resize(start + kMostUtf8PerByte * bytes.size());
  char* end = write_as_utf8(out.data() + start, bytes);
  out.resize(static_cast<size_t>(end - out.data()));
}

// An ASCII byte, the most common in a label, is its own character; any
// other character's bytes come from kUtf8Forms, and a code without one is
// read as next_character reads it.
char* write_as_utf8(char* to, std::string_view bytes) {
  for (size_t at = 0; at < bytes.size();) {
    auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte < 0x80) {
      *to++ = static_cast<char>(byte);
      ++at;
      continue;
    }
    size_t width = 1;
    uint32_t form = utf8_form_at(bytes, at, width);
    if (form == 0) {
      to = put_utf8(to, next_character(bytes, at));
      continue;
    }
    to[0] = static_cast<char>(form & 0xFF);  // three bytes fit the room of the one or two read
    to[1] = static_cast<char>(form >> 8 & 0xFF);
    to[2] = static_cast<char>(form >> 16 & 0xFF);
    to += form >> 24;
    at += width;
  }
  return to;
}

}  // namespace cp932
