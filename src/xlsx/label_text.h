// The text of a label on its way into an XLSX cell: the converted Shift-JIS
// (CP932) bytes become Unicode, written as UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace xlsx {

// Replaces utf8 with the CP932 bytes decoded as cp932::to_utf8 decodes them
// (half-width katakana stay half-width, the user-defined area F040-F9FC is
// the Private Use Area U+E000-E757, a byte without a character is U+FFFD).
// A "_xHHHH_" already in the text gets its underscore written as _x005F_,
// so that readers that decode such escapes (libxlsxwriter writes control
// characters that way) show the text as it was. Reuses utf8's storage: no
// allocation once it has grown to the longest label.
void label_text_to_utf8(std::string_view bytes, std::string& utf8);

}  // namespace xlsx
