// Which character sets the C library's iconv knows.
#pragma once

#include <string>
#include <string_view>

// True when iconv can convert from the character set named to CP932.
bool iconv_converts_to_cp932(const std::string& name);

// The Latin single-byte EBCDIC code pages: IBM037, IBM273, IBM277, IBM278,
// IBM280, IBM284, IBM285, IBM297, IBM500, IBM871 and IBM1140 ... IBM1149 as
// glibc's iconv names them, in any case, also written with a hyphen after
// IBM (IBM-037, IBM-1140). The iconv name, or "" for any other name.
std::string latin_ebcdic_name(std::string_view name);
