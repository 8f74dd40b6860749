// The IBM Japanese host code pages (IBM-930, IBM-939, IBM-1390, IBM-1399 and
// any other EBCDIC code page that glibc's iconv knows): single-byte EBCDIC
// text with double-byte runs between shift-out (0x0E) and shift-in (0x0F),
// turned into CP932.
//
// The code page is asked once per run, through one iconv descriptor, for the
// CP932 form of every single-byte code and every double-byte pair; fields are
// then converted by table, so a field costs no iconv call and a code that
// cannot be converted is known exactly.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr uint8_t kShiftOut = 0x0E;  // starts a double-byte run
inline constexpr uint8_t kShiftIn = 0x0F;   // ends it
inline constexpr uint16_t kNoCp932 = 0xFFFF;  // a code with no CP932 form

// The CP932 code of every host code: below 0x100 one byte, else lead byte
// << 8 | trail byte, kNoCp932 where there is none.
struct HostCodePage {
  std::string name;                   // as the parameter file gave it
  std::array<uint16_t, 256> single{};  // by the single-byte code
  std::vector<uint16_t> pairs;         // by first byte * 256 + second byte; empty for a single-byte page
  // A Latin (single-byte) page: no double-byte runs, and the UTF-8 text of
  // every code (empty where the page has no character) for the formats
  // that hold Unicode.
  bool singleByte = false;
  std::array<std::string, 256> singleUtf8{};
};

// Fills page with the code page's table. False, leaving page empty, when
// iconv does not know the name.
bool load_host_code_page(const std::string& name, HostCodePage& page);

// Converts the length bytes of buffer in place: single-byte codes, and the
// pairs between SO and SI (SO and SI themselves give nothing; a field that
// ends inside a run ends it there, a lone last byte of a run is no
// character and gives nothing). With pureDbcs the whole field is one run,
// as between SO and SI. A code without a CP932 form becomes 〓 and adds one
// to unmapped; a NUL byte and a 00 00 pair become blanks. The result is
// NUL-terminated and cut at a character to fit capacity bytes with its NUL
// (buffer holds capacity bytes). A single-byte page has no runs: SO and SI
// are codes like any other. Returns the result's length.
int host_to_cp932(const HostCodePage& page, bool pureDbcs, char* buffer, int length, int capacity, int& unmapped);

// The UTF-8 text of length bytes of a single-byte page, the text
// host_to_cp932 gives with each character exactly (U+FFFD where the page
// has none, a blank for NUL), NUL-terminated in out, which holds capacity
// bytes: the text ends before a character that would not fit. Returns its
// length.
int host_to_utf8(const HostCodePage& page, const unsigned char* bytes, int length, char* out, int capacity);
