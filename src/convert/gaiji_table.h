// Gaiji (external character) definitions: JEF codes that the user maps to
// Shift-JIS codes of his own, loaded once from the file beside the program.
#pragma once

#include <array>
#include <string>
#include <vector>

// One line of the gaiji file: the JEF code and its replacement, both written
// as hexadecimal digits.
struct GaijiEntry {
  std::array<char, 5> jefCode{};
  std::array<char, 5> sjisCode{};
};

// The entries in file order; the first matching entry wins.
using GaijiTable = std::vector<GaijiEntry>;

// Fills table from the file at path. Returns 0 when the file was read to
// its end or does not exist, -1 after a printed message.
int load_gaiji(const std::string& path, GaijiTable& table);
