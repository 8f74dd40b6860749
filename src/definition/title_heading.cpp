/*
 * Finds where a block's fields divide its heading line and names the double-byte characters those
 * divisions split.
 */
#include "definition/title_heading.h"

#include "platform/cut_characters.h"

std::vector<size_t> title_boundaries(const std::vector<FieldSpec>& fields) {
  std::vector<size_t> boundaries;
  size_t position = 0;
  // The last field's end is no boundary: lengths 3, 4 and 5 give 3 and 7.
  for (size_t i = 0; i + 1 < fields.size(); ++i) {
    position += static_cast<size_t>(fields[i].length);
    boundaries.push_back(position);
  }
  return boundaries;
}

std::string cut_heading_columns(const std::vector<FieldSpec>& fields, const std::string& heading) {
  std::string columns;
  for (size_t cut : cut_positions(heading, title_boundaries(fields))) {
    if (!columns.empty()) columns += ", ";
    // A cut after byte 7 prints "7-8".
    columns += std::to_string(cut) + "-" + std::to_string(cut + 1);  // the cut character's two columns
  }
  return columns;
}
