// The heading line of a TITLE block, cut into pieces by the block's own
// fields: where the pieces begin, and the double-byte characters that a
// boundary cuts.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "definition/conversion_definition.h"

// The byte positions in the heading line at which the fields after the
// first begin (S entries included), ascending.
std::vector<size_t> title_boundaries(const std::vector<FieldSpec>& fields);

// The columns (from 1) of the characters of heading that a field boundary
// cuts, as the hint names them: "7-8, 15-16"; empty when none is cut.
std::string cut_heading_columns(const std::vector<FieldSpec>& fields, const std::string& heading);
