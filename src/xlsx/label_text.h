// Texts on their way into an XLSX workbook: a label's converted Shift-JIS
// (CP932) bytes become Unicode, written as UTF-8; a file name becomes the
// workbook's title.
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

// The title of a workbook written to path: the base name of its file. A
// name that is not UTF-8 is read as CP932; control characters, which XML
// cannot hold, are left out.
std::string document_title(std::string_view path);

}  // namespace xlsx
