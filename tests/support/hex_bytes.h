// Expected bytes written readably as hexadecimal pairs: "00 0a FF".
#pragma once

#include <string>
#include <string_view>

// The bytes of the pairs in hex; blanks between pairs are ignored.
std::string hex_bytes(std::string_view hex);
