// Gaiji (external character) definitions: JEF codes that the user maps to
// Shift-JIS codes of his own, loaded once from the file beside the program.
//
// A JEF pair's key is its two bytes in upper-case hexadecimal without leading
// zeros ("%X%X": A4 05 gives A45). An entry replaces every pair whose key
// equals its code, letter case aside; the first such entry in file order wins.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr size_t kGaijiCodeLength = 4;  // hexadecimal digits of a code, at most

// One line of the gaiji file: the JEF code and its replacement, both as
// written (hexadecimal digits, NUL-terminated).
struct GaijiEntry {
  std::array<char, kGaijiCodeLength + 1> jefCode{};
  std::array<char, kGaijiCodeLength + 1> sjisCode{};
};

// The replacement of one JEF pair. A two-digit code gives one byte followed
// by 0x00, which ends the text there.
struct GaijiCode {
  uint8_t first = 0;
  uint8_t second = 0;
  bool defined = false;
};

// The entries in file order, and for lookup the replacement of every JEF pair
// (index first byte * 256 + second byte); byPair stays empty while there is no
// entry, so a run without a gaiji file costs nothing.
struct GaijiTable {
  std::vector<GaijiEntry> entries;
  std::vector<GaijiCode> byPair;
};

// True when jefCode is 1 to 4 hexadecimal digits and sjisCode 2 or 4: the
// codes a gaiji line may hold.
bool is_valid_gaiji_codes(std::string_view jefCode, std::string_view sjisCode);

// Appends an entry for the two codes. Returns false, changing nothing, when
// they are not valid. Throws std::bad_alloc when memory runs out.
bool add_gaiji_entry(GaijiTable& table, std::string_view jefCode, std::string_view sjisCode);

// The replacement that the table defines for the JEF pair, or nullptr.
inline const GaijiCode* find_gaiji(const GaijiTable& table, uint8_t first, uint8_t second) {
  if (table.byPair.empty()) return nullptr;
  const GaijiCode& code = table.byPair[first * 256u + second];
  return code.defined ? &code : nullptr;
}

// Fills table from the file at path, one entry a line (read in pieces of at
// most 511 bytes, each piece counting as a line). Returns 0 when the file was
// read to its end or does not exist, -1 after a printed message.
[[nodiscard]] int load_gaiji(const std::string& path, GaijiTable& table);
