// The encoding of a parameter file. CP932 as always, or UTF-8 when the file
// begins with the UTF-8 byte-order mark, or is well-formed UTF-8 up to its
// end (or its 0x1A end mark) and holds at least one multi-byte sequence. A
// CP932 file can pass that test only when all its double-byte and katakana
// bytes happen to pair up as UTF-8; such a file is read right with
// --param-encoding=cp932 (and a UTF-8 file without a BOM settles it too).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text_encoding.h"

// What the command line says about the parameter file's encoding.
enum class ParameterEncoding { Detect, Cp932, Utf8 };

// The encoding the file at path is read in: a forced one as it is, else what
// its bytes tell. A file that cannot be opened counts as CP932.
TextEncoding settle_parameter_encoding(const std::string& path, ParameterEncoding choice);

// True when the bytes (up to a 0x1A) tell a UTF-8 file, as described above.
bool looks_like_utf8(std::string_view bytes);

// The CP932 code (as cp932::EncodeEntry::code) that a parameter file's
// character stands for, or -1. Besides CP932's own mapping, the forms that
// JIS-style converters give seven signs (U+301C WAVE DASH for 0x8160 and the
// like) are taken as the signs CP932 has for them.
int32_t parameter_code_of(char32_t point);
