// Texts on their way into cells: trailing blanks, label length and commas.
// All work in place; none allocates.
#pragma once

#include <cstddef>
#include <cstdint>

// Removes trailing blanks in place: half-width spaces and Shift-JIS
// ideographic spaces (81 40). Characters are read from the start, so the
// 40 of a two-byte character ending in 81 40's bytes is never taken for
// half of a blank. Returns the new length.
size_t trim_right(char* text);
// The same for a text of length bytes before its NUL (none of them a NUL).
size_t trim_right(char* text, size_t length);

// The longest start of text, at most limit bytes, that does not split a
// Shift-JIS two-byte character.
size_t cut_at_character(const char* text, size_t length, size_t limit);

// Removes every comma in place, closing the gaps. Returns the new length.
size_t remove_commas(char* text);
