// One record layout with every field type under every format letter, for
// the end-to-end tests of the sheet formats: E J K Z2 P N Z Z1 Z2 Z Z under
// the formats R L C F , % (none) \ E G +, a HEAD1 item, a TITLE row,
// LOCATE=B3 and COL=B 20.
#pragma once

#include <string>
#include <vector>

namespace fixture {

// A field-definition or output-format line piece: the letter, then blanks
// to the field's length.
std::string piece(const std::string& letter, size_t length);

// A record with a value in every field, and one with blanks and zeros.
std::string full_record();
std::string empty_record();

// The parameter file (Shift-JIS) of the layout, with the given settings
// after its LOCATE and COL lines.
std::string every_type_parameters(const std::vector<std::string>& settings = {});

}  // namespace fixture
