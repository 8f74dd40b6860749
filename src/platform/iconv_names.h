// Which character sets the C library's iconv knows.
#pragma once

#include <string>

// True when iconv can convert from the character set named to CP932.
bool iconv_converts_to_cp932(const std::string& name);
