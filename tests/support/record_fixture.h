// Builds mainframe input records and parameter files for tests: EBCDIC
// text, JEF kanji, zoned and packed decimals, Shift-JIS parameter lines.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace fixture {

// EBCDIC bytes of a text of digits, upper-case letters, blanks, a few signs
// and half-width katakana (UTF-8), padded with EBCDIC blanks to length.
std::string ebcdic(std::string_view utf8, size_t length);
// JEF bytes of full-width text (UTF-8), padded with JEF blanks (40 40).
std::string jef(std::string_view utf8, size_t length);
// Zoned decimal: one EBCDIC digit a byte, sign C or D in the last zone.
std::string zoned(long long value, size_t length);
// Packed decimal: two digits a byte, sign C or D in the last nibble.
std::string packed(long long value, size_t length);
// Big-endian binary integer: the low length bytes of value, two's
// complement for negative values.
std::string binary(long long value, size_t length);
// Text padded with blanks (or cut) to length, as it stands.
std::string padded(std::string_view bytes, size_t length);

// A parameter file in Shift-JIS from UTF-8 lines, each ended by LF.
std::string parameter_file(std::initializer_list<std::string_view> utf8Lines);
std::string parameter_file(const std::vector<std::string>& utf8Lines);

// A record descriptor word, or a block descriptor word of the short form:
// the big-endian length, then the two reserved bytes.
std::string descriptor(size_t length, char reserved = '\0');
// Records of their own lengths, each after its record descriptor (RECFM=V).
std::string v_records(const std::vector<std::string>& records);
// One block of such records after its block descriptor (RECFM=VB).
std::string vb_block(const std::vector<std::string>& records);
// Records as text lines, each ended by end (RECFM=L).
std::string lines(const std::vector<std::string>& records, const std::string& end = "\n");

}  // namespace fixture
